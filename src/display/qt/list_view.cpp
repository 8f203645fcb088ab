/*
 * Shows one page of a list and turns what the user does with it into inputs for the window's
 * model. State comes in through show, which compares it with what was shown before and passes
 * columns, rows, highlight and scroll bar on to the Qt widgets. Keys, wheel, clicks, resizes and
 * popup choices go the other way: the table and header hand them to the ListView that owns them,
 * which builds an Input and sends it. Rows, columns and controls count from 1 in those inputs,
 * while Qt's indexes count from 0, so the conversions sit at this border. The widgets do not fetch
 * rows; a scroll request is answered by a later show with another page.
 */
#include "display/qt/list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <algorithm>

#include "display/qt/key_codes.h"
#include "display/qt/qt_text.h"
#include "runtime/ui/keys.h"

namespace qt1cv::qtui {

namespace {

// The scroll bar shows where the page stands: at the top, at the bottom, or in between. The
// list pages by key, so the number of rows, and with it a finer position, is not known.
constexpr int kBarTop = 0, kBarMiddle = 50, kBarBottom = 100;

// The four-iterator form of std::equal also compares the lengths, so an added or removed column
// makes the sets differ. A field left out of this comparison would not reach the screen when it
// alone changes, because ListView::show sets the columns anew only when this returns false.
bool sameColumns(const std::vector<ColumnState>& a, const std::vector<ColumnState>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ColumnState& x, const ColumnState& y) {
    return x.header == y.header && x.group == y.group && x.picture == y.picture && x.width == y.width &&
           x.align == y.align && x.headerAlign == y.headerAlign;
  });
}

}  // namespace

// ----- PageModel -----

void PageModel::setColumns(const std::vector<ColumnState>& columns) {
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

// Comparing first keeps an unchanged page from being reset. A reset makes the view drop its
// highlight and current cell, which is why ListView::show puts the highlight back whenever this
// returns true.
bool PageModel::setRows(const std::vector<std::vector<std::string>>& rows) {
  if (rows == rows_) return false;
  beginResetModel();
  rows_ = rows;
  endResetModel();
  return true;
}

// Hidden columns have a width of 0 or less, so widths 0, 0, 12 give 2. With no column shown, or no
// columns at all, the answer is 0. The highlight is anchored on this column because the table does
// not scroll to a hidden cell.
int PageModel::firstShownColumn() const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].width > 0) return static_cast<int>(i);
  return 0;
}

// The model is a flat table. Qt asks for the children of a cell through a valid parent, and the
// answer must then be 0, as it is in columnCount.
int PageModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

namespace {

Qt::Alignment qtAlignment(Align align) {
  switch (align) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignCenter;
    case Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

Qt::Alignment PageModel::alignment(int column) const {
  return qtAlignment(columns_[static_cast<std::size_t>(column)].align);
}

Qt::Alignment PageModel::headerAlignment(int column) const {
  const ColumnState& c = columns_[static_cast<std::size_t>(column)];
  // For example, a right-aligned column without a header alignment of its own gets a right-aligned
  // header too.
  return qtAlignment(c.headerAlign.value_or(c.align));
}

QVariant PageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    auto column = static_cast<std::size_t>(index.column());
    // A row may hold fewer values than there are columns; the missing cells show as empty text.
    // The picture needs no such check, since the column of a valid index lies below columnCount.
    return column < row.size() ? shownValue(row[column], columns_[column].picture) : QString();
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment(index.column()));
  return {};
}

QVariant PageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const ColumnState& c = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return qs(c.header).trimmed();
  if (role == GroupRole) return qs(c.group).trimmed();
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(headerAlignment(section));
  return {};
}

// ----- GroupedHeader -----

GroupedHeader::GroupedHeader(ListView& owner) : QHeaderView(Qt::Horizontal), owner_(owner) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setStretchLastSection(true);
}

// The height hint depends on grouped_, so the layout has to be told through updateGeometry, and
// the viewport is repainted for the new split between headings and captions.
void GroupedHeader::setGrouped(bool grouped) {
  if (grouped == grouped_) return;
  grouped_ = grouped;
  updateGeometry();
  viewport()->update();
}

QString GroupedHeader::groupOf(int section) const {
  return model() ? model()->headerData(section, Qt::Horizontal, PageModel::GroupRole).toString() : QString();
}

QSize GroupedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // The upper half is for the group headings and the lower half for the captions; paintSection
  // divides the rectangle the same way. A hint of 24 pixels becomes 48.
  if (grouped_) size.setHeight(size.height() * 2);
  return size;
}

// Qt paints a header section by section, while a group heading covers several of them. Each
// section of a group therefore draws the complete heading, centred over the whole span, and clips
// it to its own part. With two sections of 80 pixels starting at 100, both draw a heading from 100
// to 260 and each leaves its own 80 pixels of it on screen. A column without a group uses the full
// height for its caption.
void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  QString group = groupOf(logicalIndex);
  if (!grouped_ || group.isEmpty()) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  const int half = rect.height() / 2;
  QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logicalIndex);
  // The heading spans every neighbouring column of the same group.
  int first = logicalIndex, last = logicalIndex;
  while (first > 0 && groupOf(first - 1) == group) --first;
  while (last + 1 < count() && groupOf(last + 1) == group) ++last;
  int left = sectionViewportPosition(first);
  int right = sectionViewportPosition(last) + sectionSize(last);
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = QRect(left, rect.top(), right - left, half);
  option.section = first;
  option.text = group;
  option.textAlignment = Qt::AlignCenter;
  option.position = QStyleOptionHeader::Middle;
  if (isEnabled()) option.state |= QStyle::State_Enabled;
  painter->save();
  // Without the clip, painting one section would draw over the neighbouring sections, including
  // when only this one is being repainted. The save and restore around it keep the clip from
  // reaching the next section.
  painter->setClipRect(rect.adjusted(0, 0, 0, -half), Qt::IntersectClip);
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
  painter->restore();
}

// A press on the edge between two sections starts a resize of the column, not a click.
bool GroupedHeader::onSectionEdge(QPoint at) const {
  int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
  int section = logicalIndexAt(at);
  if (section < 0) return false;
  int left = sectionViewportPosition(section);
  int right = left + sectionSize(section);
  // With a grip margin of 4, a section from 100 to 200 treats x from 100 to 103 and from 196 to
  // 199 as its edges.
  return at.x() - left < margin || right - at.x() <= margin;
}

// Where the pointer is for the list: on a column's header cell, or outside every cell.
ListZone GroupedHeader::zoneAt(QPoint at) const {
  return rect().contains(at) && logicalIndexAt(at) >= 0 ? ListZone::Header : ListZone::Outside;
}

void GroupedHeader::mousePressEvent(QMouseEvent* event) {
  QPoint at = event->position().toPoint();
  // Only a left press away from an edge counts as a click. Moves and the release are reported only
  // while pressed_ is set, so dragging a column's width sends no mouse input.
  pressed_ = event->button() == Qt::LeftButton && !onSectionEdge(at);
  if (pressed_) {
    // The mouse input goes out before the key, so the column and position are already sent when
    // the click's key code follows. logicalIndexAt gives -1 where there is no section, which
    // becomes column 0.
    owner_.mouse(MouseAction::Down, ListZone::Header, 0, logicalIndexAt(at) + 1, at);
    owner_.key(KeyCode::MouseLeft + modifierBase(event->modifiers()));
  }
  QHeaderView::mousePressEvent(event);
}

void GroupedHeader::mouseMoveEvent(QMouseEvent* event) {
  QHeaderView::mouseMoveEvent(event);
  if (!pressed_) return;
  QPoint at = event->position().toPoint();
  // The section is found from x alone, so a pointer dragged below the header still reports the
  // column above it, with the zone set to Outside. A release outside reports column 0 instead.
  owner_.mouse(MouseAction::Move, zoneAt(at), 0, logicalIndexAt(at) + 1, at);
}

void GroupedHeader::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  if (!pressed_) return;
  pressed_ = false;
  QPoint at = event->position().toPoint();
  ListZone zone = zoneAt(at);
  owner_.mouse(MouseAction::Up, zone, 0, zone == ListZone::Header ? logicalIndexAt(at) + 1 : 0, at);
}

// ----- PageTable -----

PageTable::PageTable(ListView& owner) : owner_(owner) {}

// The hint is made from the model's columns and page size, with at least 5 rows so that a small or
// still unset page size leaves a usable table. The width is the sum of the shown columns, held
// between 200 and 1000 pixels. The row height must be the one askPageSize divides by, or the
// hinted table would not fit the page it was sized for.
QSize PageTable::sizeHint() const {
  int width = frameWidth() * 2;
  for (const ColumnState& c : owner_.list_.columns) width += ListView::columnWidthOf(c);
  int rows = std::max(owner_.list_.pageSize, 5);
  int height = horizontalHeader()->sizeHint().height() + rows * owner_.rowHeight() + frameWidth() * 2;
  return QSize(std::clamp(width, 200, 1000), height);
}

// The order of the tests matters. The moving keys are taken first, whatever modifiers are held,
// then the window's command keys are passed up by ignoring the event, and only then is printable
// text taken as a search. What is left goes to QTableView.
void PageTable::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Down: return owner_.step(1);
    case Qt::Key_Up: return owner_.step(-1);
    case Qt::Key_PageDown: return owner_.scroll(ScrollRequest::PageDown);
    case Qt::Key_PageUp: return owner_.scroll(ScrollRequest::PageUp);
    case Qt::Key_Home: return owner_.scroll(ScrollRequest::Top);
    case Qt::Key_End: return owner_.scroll(ScrollRequest::Bottom);
    default: break;
  }
  if (isCommandKey(event->key(), event->modifiers())) {
    event->ignore();  // the window's key
    return;
  }
  QString text = event->text();
  if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    owner_.scroll(ScrollRequest::Locate, text);  // typing on the list locates
    return;
  }
  QTableView::keyPressEvent(event);
}

void PageTable::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units, but fine wheels and touchpads send less per event, so the
  // remainder is kept. Two events of -70 add up to -140: one notch down is carried out and -20
  // stays for the next event. A notch sends one row request for each line of the system's wheel
  // setting.
  wheel_ += event->angleDelta().y();
  while (std::abs(wheel_) >= 120) {
    bool down = wheel_ < 0;
    for (int i = 0; i < QApplication::wheelScrollLines(); ++i)
      owner_.scroll(down ? ScrollRequest::RowDown : ScrollRequest::RowUp);
    wheel_ += down ? 120 : -120;
  }
  event->accept();
}

void PageTable::mousePressEvent(QMouseEvent* event) {
  QPoint at = event->position().toPoint();
  QModelIndex index = indexAt(at);
  // An invalid index has row and column -1, so a press beside the rows is sent as row 0, column 0.
  owner_.mouse(MouseAction::Down, index.isValid() ? ListZone::Rows : ListZone::Outside, index.row() + 1,
               index.column() + 1, at);
  // This moves the current row, and the handler connected in the ListView constructor then sends
  // ChooseRow. The left-click key must come after it, so that the model handles the click with the
  // new row already chosen.
  QTableView::mousePressEvent(event);  // the row chosen
  if (event->button() == Qt::LeftButton) owner_.key(KeyCode::MouseLeft + modifierBase(event->modifiers()));
}

void PageTable::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  QPoint at = event->position().toPoint();
  QModelIndex index = indexAt(at);
  owner_.mouse(MouseAction::Up, index.isValid() ? ListZone::Rows : ListZone::Outside, index.row() + 1,
               index.column() + 1, at);
}

void PageTable::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
    owner_.key(KeyCode::MouseLeft2);
}

void PageTable::contextMenuEvent(QContextMenuEvent* event) {
  // Outside the rows indexAt is invalid and the row becomes 0, which opens the popup without
  // moving the highlight.
  owner_.popupAt(event->globalPos(), indexAt(event->pos()).row() + 1);
}

void PageTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The request waits for the next turn of the event loop, so it is not sent from inside the
  // resize, and askPageSize then measures the viewport as it stands. Giving the table as context
  // drops the call when the table is destroyed first.
  QTimer::singleShot(0, this, [this] { owner_.askPageSize(); });
}

void PageTable::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  QTimer::singleShot(0, this, [this] { owner_.askPageSize(); });
}

// ----- ListView -----

ListView::ListView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state),
      box_(new QWidget),
      model_(new PageModel),
      table_(new PageTable(*this)),
      header_(new GroupedHeader(*this)),
      bar_(new QScrollBar(Qt::Vertical)) {
  tag(box_);
  // setModel does not take ownership, so the table is made the model's parent and deletes it. The
  // table and the bar get their own parent when the layout below adds them to box_.
  model_->setParent(table_);
  table_->setHorizontalHeader(header_);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the model pages, not the view
  table_->setWordWrap(false);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(rowHeight());
  bar_->setRange(kBarTop, kBarBottom);
  bar_->setPageStep(20);
  bar_->setObjectName(qs(state.name) + ".scroll");
  auto* layout = new QHBoxLayout(box_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(table_, 1);
  layout->addWidget(bar_);
  // The selection model exists only once setModel has run, and another setModel would replace it
  // and lose this connection. Changes made while applying() holds are not sent back as the user's
  // choice. A highlight moved by step or popupAt is sent from here as well, so those methods send
  // no ChooseRow themselves.
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, table_,
                   [this](const QModelIndex& current) {
                     if (applying() || !current.isValid()) return;
                     Input in = input(Input::Kind::ChooseRow);
                     in.row = current.row() + 1;
                     send(in);
                   });
  QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int action) { scrollBarAction(action); });
  QObject::connect(bar_, &QScrollBar::sliderReleased, bar_, [this] { scrollBarReleased(); });
}

QWidget* ListView::widget() const { return box_; }
QWidget* ListView::focusTarget() const { return table_; }
QTableView* ListView::table() const { return table_; }
// Shared by the fixed section size, the size hint and the page-size calculation, which have to
// agree on it.
int ListView::rowHeight() const { return table_->fontMetrics().height() + 6; }

int ListView::columnWidthOf(const ColumnState& column) {
  return column.width > 0 ? characterWidth(column.width) + 12 : 0;
}

// list_ is replaced first, because showScrollBar and the size hint read it. When this is neither
// the first show, nor a new page, nor settled, the highlight on screen is left where it is even if
// now.list.selected differs.
void ListView::show(const ControlState& now, const ControlState* before, bool settled) {
  list_ = now.list;
  if (!before || !sameColumns(before->list.columns, now.list.columns)) showColumns(now.list.columns);
  bool newPage = model_->setRows(now.list.rows);
  if (!before || newPage || settled) showSelection(now.list.selected);
  // Once the model has changed its page size, the earlier request is spent, and the same number of
  // rows may be asked for again.
  if (before && before->list.pageSize != now.list.pageSize) askedPageSize_ = 0;
  showScrollBar();
}

void ListView::showColumns(const std::vector<ColumnState>& columns) {
  // The header sections come from the model, so the columns go in before any section is hidden or
  // sized.
  model_->setColumns(columns);
  bool grouped = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    int c = static_cast<int>(i);
    table_->setColumnHidden(c, columns[i].width <= 0);
    if (columns[i].width > 0) table_->setColumnWidth(c, columnWidthOf(columns[i]));
    grouped = grouped || !columns[i].group.empty();
  }
  header_->setGrouped(grouped);
  table_->updateGeometry();  // its size hint follows the columns
}

// selected counts from 1. Zero, or a row past the end of the page, clears the highlight.
void ListView::showSelection(int selected) {
  QItemSelectionModel* selection = table_->selectionModel();
  if (selected >= 1 && selected <= model_->rowCount()) {
    QModelIndex index = model_->index(selected - 1, model_->firstShownColumn());
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(index);
  } else {
    selection->clear();
  }
}

void ListView::showScrollBar() {
  bar_->setEnabled(list_.moreAbove || list_.moreBelow);
  // With nothing above, the bar stands at 0 even when nothing is below either; it is then
  // disabled. Rows on both sides give 50, and rows only above give 100.
  int at = !list_.moreAbove ? kBarTop : !list_.moreBelow ? kBarBottom : kBarMiddle;
  bar_->setSliderPosition(at);
  bar_->setValue(at);
}

void ListView::scroll(ScrollRequest request, const QString& text) {
  Input in = input(Input::Kind::Scroll);
  in.scroll = request;
  in.text = ss(text);
  send(in);
}

void ListView::step(int rows) {
  // No highlight counts as row 0, so a step down from there picks row 1. On a page of 10 with row
  // 10 highlighted, a step down wants row 11, which is not on the page: the model is asked for one
  // row more if it has any below, and otherwise nothing happens.
  int current = table_->currentIndex().isValid() ? table_->currentIndex().row() + 1 : 0;
  int wanted = current + rows;
  if (wanted >= 1 && wanted <= model_->rowCount()) {
    QModelIndex index = model_->index(wanted - 1, model_->firstShownColumn());
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else if (rows > 0 && list_.moreBelow) {
    scroll(ScrollRequest::RowDown);
  } else if (rows < 0 && list_.moreAbove) {
    scroll(ScrollRequest::RowUp);
  }
}

void ListView::mouse(MouseAction action, ListZone zone, int row, int column, QPoint at) {
  Input in = input(Input::Kind::Mouse);
  in.mouse = action;
  in.zone = zone;
  // Rows make sense only in the Rows zone, so the other zones send 0 whatever the caller passed.
  in.row = zone == ListZone::Rows ? row : 0;
  in.column = std::max(0, column);
  in.x = at.x();
  in.y = at.y();
  send(in);
}

void ListView::key(int code) {
  Input in = input(Input::Kind::Key);
  in.key = code;
  send(in);
}

void ListView::scrollBarAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: scroll(ScrollRequest::RowDown); break;
    case QAbstractSlider::SliderSingleStepSub: scroll(ScrollRequest::RowUp); break;
    case QAbstractSlider::SliderPageStepAdd: scroll(ScrollRequest::PageDown); break;
    case QAbstractSlider::SliderPageStepSub: scroll(ScrollRequest::PageUp); break;
    case QAbstractSlider::SliderToMinimum: scroll(ScrollRequest::Top); break;
    case QAbstractSlider::SliderToMaximum: scroll(ScrollRequest::Bottom); break;
    default: return;  // dragging: decided on release
  }
  // Qt emits actionTriggered after moving the slider position but before taking it over as the
  // value. Setting the position back to the value here cancels the move, so the bar does not run
  // ahead of the page.
  bar_->setSliderPosition(bar_->value());  // the model's answer moves the bar
}

void ListView::scrollBarReleased() {
  int at = bar_->sliderPosition();
  // The outer tenth at each end counts as the end itself: a slider let go at 8 goes to the top of
  // the list, one at 93 to the bottom.
  if (at <= kBarTop + 10) scroll(ScrollRequest::Top);
  else if (at >= kBarBottom - 10) scroll(ScrollRequest::Bottom);
  else if (at < bar_->value()) scroll(ScrollRequest::PageUp);
  else if (at > bar_->value()) scroll(ScrollRequest::PageDown);
  showScrollBar();
}

void ListView::askPageSize() {
  if (!table_->isVisible()) return;
  // A viewport of 225 pixels with rows of 22 holds 10 whole rows. At least 1 is asked for, so a
  // very low table never requests an empty page.
  int fit = std::max(1, table_->viewport()->height() / rowHeight());
  // askedPageSize_ remembers a request the model has not taken up, so that repeated resize and
  // show events with the same fit do not send it again.
  if (fit == list_.pageSize || fit == askedPageSize_) return;
  askedPageSize_ = fit;
  Input in = input(Input::Kind::SetPageSize);
  in.row = fit;
  send(in);
}

void ListView::popupAt(QPoint global, int row) {
  if (list_.popup.empty()) return;
  // A right click on another row highlights it first, so its ChooseRow is sent before the menu can
  // send a Press. On the current row nothing is changed.
  if (row >= 1 && row <= model_->rowCount() && row != table_->currentIndex().row() + 1)
    table_->selectionModel()->setCurrentIndex(model_->index(row - 1, model_->firstShownColumn()),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  auto* menu = new QMenu(table_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const PopupItem& item : list_.popup) {
    if (item.text == "-") {
      menu->addSeparator();
      continue;
    }
    // The control number is copied, because list_.popup may be replaced by a later show while the
    // menu is still open.
    int control = item.control;
    QObject::connect(menu->addAction(qs(item.text)), &QAction::triggered, table_, [this, control] {
      Input in;
      in.kind = Input::Kind::Press;
      in.control = control;
      send(in);
    });
  }
  menu->popup(global);
}

}  // namespace qt1cv::qtui
