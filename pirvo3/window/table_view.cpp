#include "table_view.h"

#include <QHeaderView>

namespace pirvo3 {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TableView::TableView(QWidget* parent, const QFont& font) : QTableWidget(parent) {
  setFont(font);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setHighlightSections(false);
  setWordWrap(false);
}

void TableView::show(const std::vector<std::vector<std::string>>& cells) {
  if (cells == cells_) return;
  cells_ = cells;
  clear();
  if (cells_.empty()) {
    setRowCount(0);
    setColumnCount(0);
    return;
  }
  const auto columns = static_cast<int>(cells_.front().size());
  setColumnCount(columns);
  setRowCount(static_cast<int>(cells_.size()) - 1);
  QStringList titles;
  for (const std::string& title : cells_.front()) titles << qs(title);
  setHorizontalHeaderLabels(titles);
  for (std::size_t row = 1; row < cells_.size(); ++row) {
    for (std::size_t col = 0; col < cells_[row].size() && col < cells_.front().size(); ++col) {
      auto* item = new QTableWidgetItem(qs(cells_[row][col]));
      item->setTextAlignment(col == 1 || col == 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                  : Qt::AlignCenter);
      setItem(static_cast<int>(row) - 1, static_cast<int>(col), item);
    }
  }
  // Columns as wide as their contents, and what is left shared out.
  resizeColumnsToContents();
  int used = 0;
  for (int col = 0; col < columns; ++col) used += columnWidth(col);
  const int spare = viewport()->width() - used;
  if (spare > 0) {
    for (int col = 0; col < columns; ++col) setColumnWidth(col, columnWidth(col) + spare / columns);
  }
}

}  // namespace pirvo3
