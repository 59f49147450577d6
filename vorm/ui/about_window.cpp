#include "ui/about_window.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QShowEvent>

#include "ui/artwork.h"
#include "ui/click_label.h"
#include "ui/qt_support.h"

namespace vorm::ui {

namespace {

// A fixed dialog border without maximise and minimise buttons; as a dialog of
// Form1 it stays out of the task bar.
constexpr Qt::WindowFlags kAboutFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;

class PortraitBox final : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    drawPortrait(painter, QRectF(contentsRect()));
  }
};

}  // namespace

AboutWindow::AboutWindow(QWidget* owner, UrlOpener& opener)
    : FormWindow("about", owner, kAboutFlags), about_(opener) {
  setWindowTitle(qs(kAboutCaption));
  setWindowIcon(formIcon());
  setFixedSize(tw(7680), tw(2745));
  setPalette(formPalette());
  setAutoFillBackground(true);
  setFont(formFont());

  auto* picture = new PortraitBox(this);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setLineWidth(2);
  picture->setGeometry(tw(180), tw(210), tw(1845), tw(2370));
  picture->setToolTip(qs(kPortraitTip));
  addControl("Picture2", picture);

  auto label = [this](const std::string& name, std::string_view caption, int left, int top,
                      int width, int height) {
    auto* l = new ClickLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setText(qs(caption));
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addControl(name, l);
    return l;
  };

  // The description keeps its CR LF line breaks; a label breaks on LF.
  QString description = qs(kAboutDescription);
  description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* text = label("Label2", "", 2190, 120, 5265, 1845);
  text->setText(description);
  text->setWordWrap(true);

  // Each lead-in is as wide as its text, and its link follows it on the
  // same line.
  auto leadIn = [&](const std::string& name, std::string_view caption, int left, int top,
                    int height) {
    auto* l = label(name, caption, left, top, 0, height);
    l->resize(l->fontMetrics().horizontalAdvance(l->text()) + 2, l->height());
    return l;
  };
  auto* licenceLead = leadIn("Label5", kLicenceLeadIn, 2175, 2085, 270);
  auto* licence = label("Label3", kLicenceName, 0, 2085, 1095, 210);
  licence->move(licenceLead->geometry().right() + tw(60), licence->y());
  auto* helpLead = leadIn("Label4", kHelpLeadIn, 2145, 2340, 255);
  auto* manual = label("Label1", kManualName, 0, 2340, 1485, 255);
  manual->move(helpLead->geometry().right() + tw(60), manual->y());

  for (ClickLabel* link : {licence, manual}) {
    QPalette lp = link->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(lp);
    link->setCursor(Qt::PointingHandCursor);
    // The address must show whole: a link cut short is no use.
    const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 4;
    link->resize(needed, link->height());
    // Tab reaches the links; the space bar or Enter opens the focused one.
    link->setFocusPolicy(Qt::StrongFocus);
  }
  setTabOrder(licence, manual);
  // The box itself takes the focus when it opens, not the first link:
  // Enter then closes it, and Tab goes on to the links.
  setFocusPolicy(Qt::StrongFocus);
  licence->setToolTip(qs(kLicenceTip));
  manual->setToolTip(qs(kManualTip));
  licence->onClick = [this] { about_.clickLabel3(); };
  manual->onClick = [this] { about_.clickLabel1(); };
  centreOnScreen();
}

void AboutWindow::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  setFocus(Qt::ActiveWindowFocusReason);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  // Esc closes the box; so does Enter while no link has the focus.
  const int key = event->key();
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    event->accept();
    close();
    return;
  }
  FormWindow::keyPressEvent(event);
}

}  // namespace vorm::ui
