// The article lookup and the trade catalogue on the desktop display, as a clerk sees them: the
// article with its prices and balances, and the catalogue ordered by a click on a header.
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "module/parameters/parameters.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "qt_fixture.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"

namespace qt1cv::testing {
namespace {

// Gives each test a SQLite database of its own, filled with the demo data, so that a lookup has
// rows to show. The lookups run on threads made by start(), while the test reads the widgets and
// waits with waitUntil for what those threads bring in.
class ParameterLookupsTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    // The process id keeps two test programs running at once out of each other's folder. Tests of
    // one program share the name, which works because TearDown removes the folder.
    folder_ = std::filesystem::temp_directory_path() / ("qt1cv-lookups-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    Database::configure({DatabaseConfig::Kind::SQLite, (folder_ / "data.db").string()});
    ASSERT_TRUE(krf::signOn().accepted);
    krf::installFrameworkServices();
    loadDemoData();
    GLO.BODEGA = "01";
  }
  void TearDown() override {
    // The base goes first because it winds up the procedures, which may still be using the
    // database file.
    QtDisplayTest::TearDown();
    Database::closeThreadConnection();
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // The list's name belongs to an outer widget, and the table view is looked up inside it. Null
  // when either is absent, so callers check before use.
  QTableView* table(QWidget* window, const std::string& list) {
    QWidget* w = child<QWidget>(window, list);
    return w ? w->findChild<QTableView*>() : nullptr;
  }
  static QString header(QTableView* t, int section) {
    return t->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  // Presses and releases the left button on a header section, at `from` and `to` (its centre).
  static void drag(QTableView* t, QPoint from, QPoint to) {
    // A header view takes its mouse events through its viewport, and the section positions are in
    // the viewport's coordinates too.
    QWidget* viewport = t->horizontalHeader()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  }
  static QPoint centre(QTableView* t, int section) {
    QHeaderView* h = t->horizontalHeader();
    // Centred across only: a section at 100 that is 80 wide gives x = 140, while y stays 4 pixels
    // above the bottom.
    return {h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() - 4};
  }
  std::filesystem::path folder_;
};

TEST_F(ParameterLookupsTest, TheArticleLookupShowsTheArticlesWithThePricesAndBalancesOfTheHighlightedOne) {
  start([] {
    GlobalRequest = SelectRecord;
    SlcARTRLP();
  });
  qtui::WindowView* w = waitWindow("Precios Por  Articulo");
  ASSERT_NE(w, nullptr);
  QTableView* articles = table(w, "?Browse:1");
  QTableView* prices = table(w, "?List:2");
  ASSERT_NE(articles, nullptr);
  ASSERT_NE(prices, nullptr);
  // The prices follow the highlighted article, so both lists must have filled before anything is
  // checked.
  ASSERT_TRUE(waitUntil([&] { return articles->model()->rowCount() >= 2 && prices->model()->rowCount() >= 1; }));
  EXPECT_TRUE(child<QPushButton>(w, "?Select:2")->isVisible());
  screenshot(w, "article_lookup");
  auto* lower = child<QTabWidget>(w, "?Sheet2");
  ASSERT_NE(lower, nullptr);
  lower->tabBar()->setCurrentIndex(1);
  QTableView* balances = table(w, "?List");
  ASSERT_NE(balances, nullptr);
  // The row count alone would not show that the tab change brought the list into view.
  ASSERT_TRUE(waitUntil([&] { return balances->isVisible() && balances->model()->rowCount() >= 1; }));
  screenshot(w, "article_lookup_balances");
  QTest::mouseClick(child<QPushButton>(w, "?Close"), Qt::LeftButton);
  EXPECT_TRUE(waitFinished());
}

TEST_F(ParameterLookupsTest, AClickOnAHeaderSortsTheTradeCatalogueAndAResizeOrAReleaseOutsideDoesNot) {
  start([] {
    GlobalRequest = SelectRecord;
    SLCOFI();
  });
  qtui::WindowView* w = waitWindow("Consulta de Oficios");
  ASSERT_NE(w, nullptr);
  QTableView* trades = table(w, "?Browse:1");
  ASSERT_NE(trades, nullptr);
  ASSERT_TRUE(waitUntil([&] { return trades->model()->rowCount() >= 2; }));
  QHeaderView* h = trades->horizontalHeader();
  // The last pixel of the section: position 100 and width 80 give 179. A press this near the
  // boundary takes hold of it for a resize.
  int edge = h->sectionViewportPosition(1) + h->sectionSize(1) - 1;
  drag(trades, {edge, h->height() - 4}, {edge + 30, h->height() - 4});
  drag(trades, centre(trades, 1), {centre(trades, 1).x(), h->height() + 40});
  // Something that must not happen cannot be waited for, so a wrong sort gets a fixed time to show
  // itself.
  QTest::qWait(200);
  EXPECT_EQ(header(trades, 1), "Descripción") << "a resize, and a release outside the cell, sort nothing";
  // The centre is computed anew here, because the resize above may have moved it.
  drag(trades, centre(trades, 1), centre(trades, 1));
  ASSERT_TRUE(waitUntil([&] { return header(trades, 1) == "Descripción[+]"; }));
  // The header shows the order at once; the page read in that order may come a moment later.
  auto descriptions = [&] {
    // Upper case makes the comparison ignore case; otherwise "aseo" would come after "Zona".
    std::vector<QString> shown;
    for (int r = 0; r < trades->model()->rowCount(); ++r)
      shown.push_back(trades->model()->index(r, 1).data().toString().toUpper());
    return shown;
  };
  EXPECT_TRUE(waitUntil([&] {
    auto shown = descriptions();
    // An empty list counts as sorted, so the size is checked as well.
    return shown.size() >= 2 && std::is_sorted(shown.begin(), shown.end());
  }));
  screenshot(w, "trade_catalogue_sorted");
  QTest::mouseClick(child<QPushButton>(w, "?Close"), Qt::LeftButton);
  EXPECT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
