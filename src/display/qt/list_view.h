// A list of a window: the page of rows that the model holds, shown in a table view with column
// headers and column-group headings. The widget holds the page and nothing more: moving past
// its ends, paging, wheel and scroll bar ask the model for another page (Scroll input), and a
// resize tells the model how many rows fit (SetPageSize).
#pragma once
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <string>
#include <vector>

#include "display/qt/controls.h"

class QScrollBar;

namespace qt1cv::qtui {

class ListView;

class PageModel : public QAbstractTableModel {
 public:
  static constexpr int GroupRole = Qt::UserRole + 1;  // header: the column's group heading

  void setColumns(const std::vector<ColumnState>& columns);
  // False when the page is the one shown already.
  bool setRows(const std::vector<std::vector<std::string>>& rows);
  int firstShownColumn() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  Qt::Alignment alignment(int column) const;
  // The header's: its own when the column gives one, else the column's.
  Qt::Alignment headerAlignment(int column) const;
  std::vector<ColumnState> columns_;
  std::vector<std::vector<std::string>> rows_;
};

// Column headers with a second line above them for the headings of column groups ("Vigencia"
// over "Del" and "Al").
class GroupedHeader : public QHeaderView {
 public:
  explicit GroupedHeader(ListView& owner);
  void setGrouped(bool grouped);

 protected:
  QSize sizeHint() const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QString groupOf(int section) const;
  bool onSectionEdge(QPoint at) const;
  ListZone zoneAt(QPoint at) const;
  ListView& owner_;
  bool grouped_ = false;
  bool pressed_ = false;  // a click that began on a cell, not on a section edge
};

class PageTable : public QTableView {
 public:
  explicit PageTable(ListView& owner);
  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ListView& owner_;
  int wheel_ = 0;  // eighths of a degree not yet turned into rows
};

class ListView : public ControlView {
 public:
  ListView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  QWidget* focusTarget() const override;
  QTableView* table() const;
  int rowHeight() const;
  static int columnWidthOf(const ColumnState& column);  // pixels; 0 for a hidden column

 private:
  friend class PageTable;
  friend class GroupedHeader;
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void showColumns(const std::vector<ColumnState>& columns);
  void showSelection(int selected);
  void showScrollBar();
  void scroll(ScrollRequest request, const QString& text = {});
  void step(int rows);  // the highlight up or down, asking for a page past the ends
  void mouse(MouseAction action, ListZone zone, int row, int column, QPoint at);
  void key(int code);
  void scrollBarAction(int action);
  void scrollBarReleased();
  void askPageSize();
  void popupAt(QPoint global, int row);

  QWidget* box_;
  PageModel* model_;
  PageTable* table_;
  GroupedHeader* header_;
  QScrollBar* bar_;
  ListState list_;  // as last shown
  int askedPageSize_ = 0;
};

}  // namespace qt1cv::qtui
