// The chart of the statistics window. Qt Charts (and the OpenGL libraries
// it pulls in) is a large part of what a start would load, and only this
// one window draws a chart: the chart lives in a plugin of the program,
// pirvo3_chart, loaded when the first chart is made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QWidget>

#include "form.h"

class QFont;

namespace pirvo3 {

// A chart of a few series over categories: lines on the left axis, bars
// on the right one.
class ChartView : public QWidget {
 public:
  using QWidget::QWidget;
  // Shows the data (rebuilding the chart only when they changed). Numbers
  // on the axes use `decimalSeparator`; the bars' axis counts whole numbers.
  virtual void show(const std::vector<std::string>& categories,
                    const std::vector<ChartSeries>& series,
                    const std::vector<std::string>& axisTitles) = 0;
};

// What the plugin exports, by this name.
inline constexpr const char* kChartFactorySymbol = "pirvo3_create_chart";
using ChartFactory = ChartView* (*)(QWidget* parent, const QFont& font,
                                    const char* decimalSeparator);

// Makes a chart through the plugin, loaded on first use from the folder
// set below, else beside the program, else the installed plugin folder.
// Without the plugin the chart is a panel that says why it is missing.
ChartView* makeChart(QWidget* parent, const QFont& font, const std::string& decimalSeparator);
// Where the plugin is looked for first (the tests' build folder).
void setChartPluginDir(const std::filesystem::path& dir);
// Whether the plugin is loaded by now.
bool chartPluginLoaded();

}  // namespace pirvo3
