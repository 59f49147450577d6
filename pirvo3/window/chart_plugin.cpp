// The plugin pirvo3_chart: the statistics window's chart drawn with Qt
// Charts. The program loads it when it first shows a chart (chart_view.h).
#include <algorithm>
#include <cmath>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <QVBoxLayout>

#include "chart_view.h"

namespace pirvo3 {

namespace {

QColor color(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The axis of counts: whole numbers only, 0 at the bottom and room above
// the highest bar, at most six ticks.
struct CountAxis {
  int top = 1;
  int ticks = 2;
};

CountAxis countAxis(double highest) {
  const int high = std::max(1, static_cast<int>(std::ceil(highest)));
  int step = 1;
  for (int scale = 1;; scale *= 10) {
    for (int m : {1, 2, 5}) {
      step = m * scale;
      if (high / step + 1 <= 5) return {step * (high / step + 1), high / step + 2};
    }
  }
}

// The user's locale when it writes numbers with the program's separator,
// else one that does.
QLocale localeFor(const QString& separator) {
  QLocale locale = QLocale::system();
  if (locale.decimalPoint() != separator) {
    locale = separator == QLatin1String(",") ? QLocale(QLocale::Russian, QLocale::Russia)
                                              : QLocale::c();
  }
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

class QtChart : public ChartView {
 public:
  QtChart(QWidget* parent, const QFont& font, const QString& separator)
      : ChartView(parent), font_(font), locale_(localeFor(separator)) {
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setBackgroundBrush(Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
  }
  ~QtChart() override { delete view_->chart(); }

  void show(const std::vector<std::string>& categories, const std::vector<ChartSeries>& series,
            const std::vector<std::string>& axisTitles) override {
    if (categories == categories_ && series == series_ && axisTitles == titles_) return;
    categories_ = categories;
    series_ = series;
    titles_ = axisTitles;
    QChart* previous = view_->chart();
    view_->setChart(build());
    delete previous;
  }

 private:
  QChart* build() const {
    auto* next = new QChart;
    next->setMargins(QMargins(2, 2, 2, 2));
    next->setBackgroundRoundness(0);
    next->setDropShadowEnabled(false);
    next->setBackgroundBrush(Qt::white);
    next->setLocale(locale_);
    next->setLocalizeNumbers(true);
    next->legend()->setAlignment(Qt::AlignTop);
    next->legend()->setFont(font_);

    auto* x = new QBarCategoryAxis;
    for (const std::string& category : categories_) x->append(qs(category));
    auto* left = new QValueAxis;
    auto* right = new QValueAxis;
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(left),
                                static_cast<QAbstractAxis*>(right)}) {
      axis->setLabelsFont(font_);
      axis->setTitleFont(font_);
    }
    const auto title = [&](std::size_t i) { return i < titles_.size() ? qs(titles_[i]) : QString(); };
    x->setTitleText(title(0));
    left->setTitleText(title(1));
    right->setTitleText(title(2));
    next->addAxis(x, Qt::AlignBottom);
    next->addAxis(left, Qt::AlignLeft);
    next->addAxis(right, Qt::AlignRight);

    double low = 0;
    double high = 1;
    double highBar = 0;
    // Bars first, so that the lines are drawn over them.
    std::vector<const ChartSeries*> order;
    for (const ChartSeries& s : series_) {
      if (s.bars) order.push_back(&s);
    }
    for (const ChartSeries& s : series_) {
      if (!s.bars) order.push_back(&s);
    }
    for (const ChartSeries* each : order) {
      const ChartSeries& s = *each;
      if (s.bars) {
        auto* set = new QBarSet(qs(s.name));
        set->setColor(color(s.color));
        set->setBorderColor(color(s.color).darker(120));
        for (std::int64_t milli : s.milli) {
          const double v = static_cast<double>(milli) / 1000.0;
          *set << v;
          highBar = std::max(highBar, v);
        }
        auto* bars = new QBarSeries;
        bars->append(set);
        bars->setBarWidth(0.35);
        next->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(right);
      } else {
        auto* line = new QLineSeries;
        line->setName(qs(s.name));
        QPen pen(color(s.color));
        pen.setWidth(3);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (std::size_t i = 0; i < s.milli.size(); ++i) {
          const double v = static_cast<double>(s.milli[i]) / 1000.0;
          line->append(static_cast<double>(i), v);
          low = std::min(low, v);
          high = std::max(high, v);
        }
        next->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(left);
      }
    }
    left->setRange(low, high * 1.1);
    left->applyNiceNumbers();
    left->setLabelFormat(QStringLiteral("%.1f"));
    const CountAxis counts = countAxis(highBar);
    right->setRange(0, counts.top);
    right->setTickCount(counts.ticks);
    right->setMinorTickCount(0);
    right->setLabelFormat(QStringLiteral("%.0f"));
    return next;
  }

  QChartView* view_;
  QFont font_;
  QLocale locale_;
  std::vector<std::string> categories_;
  std::vector<ChartSeries> series_;
  std::vector<std::string> titles_;
};

}  // namespace

}  // namespace pirvo3

extern "C" Q_DECL_EXPORT pirvo3::ChartView* pirvo3_create_chart(QWidget* parent, const QFont& font,
                                                              const char* decimalSeparator) {
  return new pirvo3::QtChart(parent, font, QString::fromUtf8(decimalSeparator));
}
