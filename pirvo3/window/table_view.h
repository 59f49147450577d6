// The statistics window's table of past lessons: read-only rows of text
// under a row of column titles.
#pragma once

#include <string>
#include <vector>

#include <QTableWidget>

class QFont;

namespace pirvo3 {

class TableView : public QTableWidget {
 public:
  TableView(QWidget* parent, const QFont& font);

  // Shows the cells, whose first row gives the column titles (refilling
  // the table only when they changed). Columns are as wide as their
  // contents, and the width left over is shared out among them.
  void show(const std::vector<std::vector<std::string>>& cells);

 private:
  std::vector<std::vector<std::string>> cells_;
};

}  // namespace pirvo3
