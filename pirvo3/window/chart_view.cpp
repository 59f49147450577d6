#include "chart_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace pirvo3 {

namespace {

std::filesystem::path& pluginDir() {
  static std::filesystem::path dir;
  return dir;
}

struct Plugin {
  // Never deleted or unloaded: charts made by the plugin may live to the
  // end of the run. Held here, it stays reachable, not leaked.
  QLibrary* library = nullptr;
  ChartFactory factory = nullptr;
  QString error;
};

// Tried once; the library stays loaded for the rest of the run.
const Plugin& plugin() {
  static const Plugin loaded = [] {
    Plugin p;
    const QString exeDir = QCoreApplication::applicationDirPath();
    QStringList dirs;
    if (!pluginDir().empty()) dirs << QString::fromStdString(pluginDir().string());
    dirs << exeDir << QDir(exeDir).filePath(QStringLiteral(PIRVO3_PLUGIN_RELDIR));
    QStringList tried;
    for (const QString& dir : dirs) {
      const QString file = QDir::cleanPath(QDir(dir).filePath(QStringLiteral("libpirvo3_chart.so")));
      if (!QFileInfo(file).isFile()) {
        tried << file;
        continue;
      }
      p.library = new QLibrary(file);
      p.factory = reinterpret_cast<ChartFactory>(p.library->resolve(kChartFactorySymbol));
      if (p.factory) return p;
      p.error = p.library->errorString();
      return p;
    }
    p.error = QStringLiteral("нет файла ") + tried.join(QStringLiteral(", "));
    return p;
  }();
  return loaded;
}

// In place of the chart when the plugin cannot be loaded.
class MissingChart : public ChartView {
 public:
  MissingChart(QWidget* parent, const QString& why) : ChartView(parent) {
    auto* text = new QLabel(QStringLiteral("График не показать: не загружается модуль графиков (") +
                                why + QStringLiteral(")."),
                            this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
  }
  void show(const std::vector<std::string>&, const std::vector<ChartSeries>&,
            const std::vector<std::string>&) override {}
};

bool triedPlugin = false;

}  // namespace

ChartView* makeChart(QWidget* parent, const QFont& font, const std::string& decimalSeparator) {
  triedPlugin = true;
  const Plugin& p = plugin();
  if (p.factory) return p.factory(parent, font, decimalSeparator.c_str());
  return new MissingChart(parent, p.error);
}

void setChartPluginDir(const std::filesystem::path& dir) { pluginDir() = dir; }

bool chartPluginLoaded() { return triedPlugin && plugin().factory != nullptr; }

}  // namespace pirvo3
