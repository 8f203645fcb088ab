// A browse-like window over 100 000 agreements, worked through the Qt display with the mouse,
// the wheel, the scroll bar and the keyboard. The rows come from a model that answers each
// scroll with one page, as the runtime's browses do.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

#include "display/qt/list_view.h"
#include "qt_fixture.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/ui/keys.h"

namespace qt1cv::testing {
namespace {

// Exercises the list control against a data set far larger than a page. A pager on the procedure's
// side keeps the position and sends the list one page of generated rows for each scroll, while the
// test works the widgets and checks what they hold. User input becomes events that runLoop logs
// and hands to the pager, whose new page then comes back to the widget's model. Tests therefore
// wait for a page or a logged event before they go on. Agreements are numbered from 1 to this
// constant.
constexpr int kAgreements = 100000;

// Zero padding to six digits makes the text order of the codes equal their numeric order, which
// the search in locate depends on: 5000 gives C005000 and the last agreement C100000. A number
// above 999999 would break that order.
std::string code(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "C%06d", n);
  return buffer;
}

// The cells follow the column order of agreementColumns. Rows are computed from the number alone,
// so a test can build the expected row itself: agreement 1 starts one day after 1 January 2020 and
// has the amount 10.5.
std::vector<std::string> agreementRow(int n) {
  static const Picture date = Picture::parse("@d6."), money = Picture::parse("@n10.2");
  return {code(n), "Convenio número " + std::to_string(n), date.formatDate(makeDate(1, 1, 2020) + n % 365),
          date.formatDate(openEndDate()), money.formatNumber(n * 10.5)};
}

// The list's rows, read one page at a time where the list stands (top row and highlighted row).
class AgreementPager {
 public:
  // The window is held by reference and must outlive the pager.
  AgreementPager(Window& window, std::string list) : window_(window), list_(std::move(list)) {}

  void fill() {
    const int size = window_.pageSize(list_);
    // Keeps the last page full: with 20 rows a page the highest top is 99981. The inner max keeps
    // the upper bound from falling below 1, as clamp needs ordered bounds.
    top_ = std::clamp(top_, 1, std::max(1, kAgreements - size + 1));
    std::vector<std::vector<std::string>> rows;
    for (int n = top_; n < top_ + size && n <= kAgreements; ++n) rows.push_back(agreementRow(n));
    // The highlight goes out as a row of the page, counted from 1: cursor 25 with top 21 is row 5.
    // The two flags say whether there are rows above and below; at top 99981 with 20 rows, 99981 +
    // 20 - 1 is 100000, so nothing is below.
    window_.setPage(list_, std::move(rows), cursor_ - top_ + 1, top_ > 1, top_ + size - 1 < kAgreements);
    ++pagesRead;
  }

  void handle(const Event& e) {
    if (e.field != window_.id(list_)) return;
    const int size = window_.pageSize(list_);
    switch (e.kind) {
      case EventKind::ScrollDown: return moveTo(cursor_ + 1);
      case EventKind::ScrollUp: return moveTo(cursor_ - 1);
      case EventKind::PageDown: return page(size);
      case EventKind::PageUp: return page(-size);
      case EventKind::ScrollTop: return moveTo(1);
      case EventKind::ScrollBottom: return moveTo(kAgreements);
      case EventKind::Locate: return locate(e.text);
      case EventKind::Sized: return fill();
      // The list has already moved its highlight within the page, so only the position is noted
      // and no page is read. Row 3 with top 21 is agreement 23.
      case EventKind::NewSelection: cursor_ = top_ + e.row - 1; return;
      default: return;
    }
  }

  // The first agreement whose code is at or after `text`, at the top of the page.
  void locate(const std::string& text) {
    // Bisection that keeps the answer between low and high. "C0050" ends at 5000, because C004999
    // sorts before it and C005000 after it. Empty text ends at 1, and text beyond the last code
    // stays at the last agreement.
    int low = 1, high = kAgreements;
    while (low < high) {
      int mid = (low + high) / 2;
      if (code(mid) < text) low = mid + 1;
      else high = mid;
    }
    // fill may lower the top again near the end but leaves the cursor: locating 99990 with 20 rows
    // shows the page from 99981 with row 10 highlighted.
    cursor_ = top_ = low;
    fill();
  }

  std::atomic<int> pagesRead{0};

 private:
  // Scrolls only as far as needed to keep the cursor on the page. With top 1 and 20 rows, moving
  // to 21 sets the top to 21 - 20 + 1 = 2, a shift of one row.
  void moveTo(int cursor) {
    const int size = window_.pageSize(list_);
    cursor_ = std::clamp(cursor, 1, kAgreements);
    if (cursor_ < top_) top_ = cursor_;
    if (cursor_ > top_ + size - 1) top_ = cursor_ - size + 1;
    fill();
  }
  // Top and cursor move by the same amount, so the highlight keeps its row on the page except at
  // the ends. With 20 rows, top 1 and cursor 5, a page up gives top -19, which fill brings back to
  // 1, and cursor 1.
  void page(int rows) {
    top_ += rows;
    cursor_ = std::clamp(cursor_ + rows, 1, kAgreements);
    fill();
    cursor_ = std::clamp(cursor_, top_, top_ + window_.pageSize(list_) - 1);
  }

  Window& window_;
  std::string list_;
  // Both are agreement numbers counted from 1, not rows of the page.
  int top_ = 1, cursor_ = 1;
};

std::vector<ColumnState> agreementColumns() {
  return {{"Convenio", "", "@s20", 12, Align::Left},
          {"Descripción", "", "@s30", 24, Align::Left},
          {"Del", "Vigencia", "@d6.", 10, Align::Left},
          {"Al", "Vigencia", "@d6.", 10, Align::Left},
          {"Cupo", "", "@n10.2", 12, Align::Right}};
}

class BrowseTest : public QtDisplayTest {
 protected:
  // The agreement browse's window, as its procedure builds it.
  void startBrowse() {
    start([this] {
      // Declared before the window, so the strings its entries are bound to outlive it.
      std::string convenio, descripcion;
      Window w("Convenios de Facturacion");
      w.addList("?Browse:1", agreementColumns()).status("Browsing Records");
      w.addSheet("?CurrentTab");
      w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
      w.addPrompt("?CNV:CONVENIO:Prompt", "&Convenio :", "?CNV:CONVENIO").in("?Tab:1");
      w.addEntry("?CNV:CONVENIO", Binding(convenio, 20), "@s20").in("?Tab:1");
      w.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
      w.addPrompt("?CNV:DESCRIPCION:Prompt", "Descripción :", "?CNV:DESCRIPCION").in("?Tab:2");
      w.addEntry("?CNV:DESCRIPCION", Binding(descripcion, 100), "@s30").in("?Tab:2");
      w.addButton("?Select:2", "&Seleccionar").hide();
      w.addButton("?Insert:3", "&Insertar");
      w.addButton("?Change:3", "&Cambiar");
      w.addButton("?Delete:3", "&Borrar");
      w.addButton("?Close", "Salir");
      w.addButton("?Help", "Ayuda");
      w.open();
      w.alert(KeyCode::AltF11);
      w.alert("?Browse:1", KeyCode::MouseLeft2);
      AgreementPager pager(w, "?Browse:1");
      pager_ = &pager;
      pager.fill();
      // The pager sees each event first and ignores those of other controls. An accepted locator
      // entry then searches with the text its binding left in convenio.
      runLoop(w, log_, [&](Window& win) {
        pager.handle(win.event());
        if (win.is(EventKind::Accepted, "?CNV:CONVENIO")) pager.locate(convenio);
        if (win.is(EventKind::Accepted, "?Close")) win.close();
      });
      pager_ = nullptr;
    });
    // The window can be found before its first page has arrived, so each test begins by waiting
    // for showsPage(1).
    view_ = waitWindow("Convenios de Facturacion");
    ASSERT_NE(view_, nullptr);
    table_ = child<QWidget>(view_, "?Browse:1")->findChild<QTableView*>();
    ASSERT_NE(table_, nullptr);
    rows_ = table_->model();
    // Records the largest row count seen at a model reset, for the check that the widget never
    // holds more than a page.
    QObject::connect(rows_, &QAbstractItemModel::modelReset, table_,
                     [this] { mostRowsHeld_ = std::max(mostRowsHeld_, rows_->rowCount()); });
  }

  int pageSize() const { return view_->model()->snapshot().find("?Browse:1")->list.pageSize; }
  QString cell(int row, int column) const { return rows_->index(row, column).data().toString(); }
  QString firstCode() const { return cell(0, 0); }
  QString lastCode() const { return cell(rows_->rowCount() - 1, 0); }
  // Qt counts rows from 0 and the runtime from 1; without a current row this gives 0.
  int highlighted() const { return table_->currentIndex().row() + 1; }
  bool showsPage(int firstRow) const {
    // Checking the row count too rejects a page that has the right top but was filled for another
    // page size.
    return firstCode() == QString::fromStdString(code(firstRow)) && rows_->rowCount() == pageSize();
  }

  qtui::WindowView* view_ = nullptr;
  QTableView* table_ = nullptr;
  QAbstractItemModel* rows_ = nullptr;
  AgreementPager* pager_ = nullptr;  // the procedure thread's; read only as a counter
  int mostRowsHeld_ = 0;
};

TEST_F(BrowseTest, ListHoldsOnePageAndScrollingReadsTheNext) {
  startBrowse();
  ASSERT_TRUE(waitUntil([&] { return showsPage(1); }));
  // The user makes the window larger: the list asks for as many rows as now fit.
  const int before = pageSize();
  view_->resize(900, 640);
  ASSERT_TRUE(waitUntil([&] { return pageSize() > before && showsPage(1); }))
      << "page size " << pageSize() << ", rows " << rows_->rowCount();
  // Read after the resize, since the positions expected below are computed from it.
  const int size = pageSize();
  screenshot(view_, "browse");

  QTest::keyClick(table_, Qt::Key_PageDown);
  ASSERT_TRUE(waitUntil([&] { return showsPage(size + 1); })) << firstCode().toStdString();

  auto* bar = child<QScrollBar>(view_, "?Browse:1.scroll");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isEnabled());
  // With the slider near the top, a click at seven eighths of the bar's height lands in the trough
  // below it, which moves one page down.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 7 / 8));
  ASSERT_TRUE(waitUntil([&] { return showsPage(2 * size + 1); })) << firstCode().toStdString();

  QTest::keyClick(table_, Qt::Key_End);
  ASSERT_TRUE(waitUntil([&] { return lastCode() == "C100000"; })) << lastCode().toStdString();
  EXPECT_EQ(highlighted(), rows_->rowCount());
  EXPECT_EQ(bar->value(), bar->maximum());

  // Up at the top row of the page moves the page, not only the highlight.
  QTest::keyClick(table_, Qt::Key_Home);
  ASSERT_TRUE(waitUntil([&] { return showsPage(1); }));
  QTest::keyClick(table_, Qt::Key_Down);
  QTest::keyClick(table_, Qt::Key_Down);
  EXPECT_TRUE(saw("NewSelection ?Browse:1 row 3"));
  for (int i = 0; i < size; ++i) QTest::keyClick(table_, Qt::Key_Down);
  // From row 3, size presses lead to agreement size + 3, so the top becomes size + 3 - size + 1 =
  // 4. With 20 rows, 17 presses stay on the page and 3 scroll it.
  ASSERT_TRUE(waitUntil([&] { return showsPage(4) && highlighted() == size; })) << firstCode().toStdString();

  // The wheel turns three rows a notch.
  QPoint inside = table_->viewport()->rect().center();
  // An angle delta of 120 is one wheel notch, negative towards the user. The highlight is on the
  // bottom row, so each of the three steps moves the page and the top goes from 4 to 7.
  QWheelEvent wheel(inside, table_->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(table_->viewport(), &wheel);
  ASSERT_TRUE(waitUntil([&] { return showsPage(7); })) << firstCode().toStdString();

  EXPECT_LE(mostRowsHeld_, size) << "the widget held more than a page";
  // Moves within the page read nothing, so the many Down presses above cost only three pages;
  // reading one per key press would push the count up.
  EXPECT_LT(pager_->pagesRead.load(), 40) << "pages read for a dozen moves";
}

TEST_F(BrowseTest, ColumnsKeepTheirHeadersGroupsAndAlignment) {
  startBrowse();
  ASSERT_TRUE(waitUntil([&] { return showsPage(1); }));
  EXPECT_EQ(rows_->headerData(0, Qt::Horizontal).toString(), "Convenio");
  EXPECT_EQ(rows_->headerData(1, Qt::Horizontal).toString(), "Descripción");
  for (int column : {2, 3})
    EXPECT_EQ(rows_->headerData(column, Qt::Horizontal, qtui::PageModel::GroupRole).toString(), "Vigencia");
  EXPECT_EQ(rows_->headerData(4, Qt::Horizontal, qtui::PageModel::GroupRole).toString(), "");
  // Two header lines: the group headings above the column headers.
  EXPECT_GE(table_->horizontalHeader()->height(), 2 * table_->fontMetrics().height());
  EXPECT_EQ(cell(0, 2), QString::fromStdString(agreementRow(1)[2]));
  EXPECT_EQ(cell(0, 3), "31.12.9999");
  // The money picture pads the number on the left, while the cell shows it without the padding.
  EXPECT_EQ(cell(0, 4), QString::fromStdString(agreementRow(1)[4]).trimmed());
  EXPECT_TRUE(rows_->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_FALSE(child<QWidget>(view_, "?Select:2")->isVisible());
}

TEST_F(BrowseTest, MouseChoosesRowsAndDoubleClickReachesTheAlert) {
  startBrowse();
  ASSERT_TRUE(waitUntil([&] { return showsPage(1); }));
  // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // table. Index 2 is row 3 in the event.
  QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, table_->visualRect(rows_->index(2, 1)).center());
  EXPECT_TRUE(saw("NewSelection ?Browse:1 row 3"));
  EXPECT_TRUE(waitUntil([&] { return view_->model()->snapshot().find("?Browse:1")->list.selected == 3; }));
  QTest::mouseDClick(table_->viewport(), Qt::LeftButton, {}, table_->visualRect(rows_->index(1, 0)).center());
  EXPECT_TRUE(saw("NewSelection ?Browse:1 row 2"));
  // The double click is reported as a key only because startBrowse alerted MouseLeft2 on this
  // list; the selection of the row comes as an event of its own.
  EXPECT_TRUE(saw("AlertKey ?Browse:1 key " + std::to_string(KeyCode::MouseLeft2)));
}

TEST_F(BrowseTest, KeyboardLocatesAcceleratesAndReachesAlertedKeys) {
  startBrowse();
  ASSERT_TRUE(waitUntil([&] { return showsPage(1); }));
  // Shortcuts and focus work only in the active window, so the key presses below depend on this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
  auto* locator = child<QLineEdit>(view_, "?CNV:CONVENIO");
  ASSERT_NE(locator, nullptr);
  QTest::mouseClick(locator, Qt::LeftButton);
  QTest::keyClicks(locator, "C005000");
  QTest::keyClick(locator, Qt::Key_Return);
  EXPECT_TRUE(saw("Accepted ?CNV:CONVENIO"));
  EXPECT_TRUE(waitUntil([&] { return showsPage(5000); })) << firstCode().toStdString();

  QTest::keyClick(view_, Qt::Key_I, Qt::AltModifier);  // "&Insertar"
  EXPECT_TRUE(saw("Accepted ?Insert:3"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::AltModifier);  // from the focused button
  // Alt+F11 was alerted for the whole window, so this log line names no control, unlike the double
  // click on the list.
  EXPECT_TRUE(saw("AlertKey key " + std::to_string(KeyCode::AltF11)));

  auto* tabs = child<QTabWidget>(view_, "?CurrentTab");
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
  EXPECT_TRUE(saw("NewSelection ?CurrentTab row 2"));
  EXPECT_TRUE(waitUntil([&] { return view_->model()->snapshot().find("?CurrentTab")->value == 2; }));

  // No widget may have the focus after the tab change; the key then goes to the window itself.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view_, Qt::Key_Escape);
  EXPECT_TRUE(saw("CloseWindow"));
  EXPECT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
