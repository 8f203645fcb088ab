// The agreement browse and form of the module on the desktop display, as a clerk sees them.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <unistd.h>

#include "module/agreements/agreements.h"
#include "platform/datamodule/demo_data.h"
#include "platform/framework/krf.h"
#include "qt_fixture.h"
#include "runtime/data/database.h"

namespace qt1cv {
// Drives the agreement screens through real Qt widgets and checks what they show. Each test starts
// one procedure, waits for its window, works it with clicks and keys, and ends by checking that
// the procedure finished. The procedure answers in its own time, so a step that depends on its
// reaction polls with waitUntil or waitWindow first. The tests share a fixture that gives each of
// them a fresh SQLite database filled with the demo data.
void frame();
}

namespace qt1cv::testing {
namespace {

class AgreementMasterTest : public QtDisplayTest {
 protected:
  // The database is configured before loadDemoData, so the demo rows land in this test's own file.
  // A refused sign-on ends SetUp at the assertion: GoogleTest then skips the test body but still
  // runs TearDown.
  void SetUp() override {
    QtDisplayTest::SetUp();
    // The process id keeps two runs at the same time apart. Tests within one process get the same
    // path, so they rely on TearDown having removed the previous folder.
    folder_ = std::filesystem::temp_directory_path() / ("qt1cv-master-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    Database::configure({DatabaseConfig::Kind::SQLite, (folder_ / "data.db").string()});
    ASSERT_TRUE(krf::signOn().accepted);
    krf::installFrameworkServices();
    loadDemoData();
  }
  void TearDown() override {
    QtDisplayTest::TearDown();
    // The connection is closed before the folder holding its data file is removed.
    Database::closeThreadConnection();
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void click(QWidget* window, const std::string& button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
  }
  std::filesystem::path folder_;
};

TEST_F(AgreementMasterTest, TheBrowseListsTheAgreementsAndInsertOpensTheFormWithItsDefaults) {
  start([] { BrwCNV(); });
  qtui::WindowView* browse = waitWindow("Convenios de Facturacion");
  ASSERT_NE(browse, nullptr);
  auto* list = child<QWidget>(browse, "?Browse:1")->findChild<QTableView*>();
  ASSERT_NE(list, nullptr);
  // The window can appear before its rows do, and the cells below may only be read once the page
  // has arrived.
  ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() >= 3; }));
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "C001");
  EXPECT_EQ(list->model()->index(0, 1).data().toString(), "Aseo Clinica Santa Maria");
  EXPECT_FALSE(child<QPushButton>(browse, "?Select:2")->isVisible());
  screenshot(browse, "agreement_browse");

  click(browse, "?Insert:3");
  qtui::WindowView* form = waitWindow("Registro Convenios de Facturacion");
  ASSERT_NE(form, nullptr);
  auto* policy = child<QLineEdit>(form, "?CNV:POLITICA");
  ASSERT_NE(policy, nullptr);
  // Nothing has been typed yet: these values come from the form's own priming of the new record.
  EXPECT_EQ(policy->text(), "OLQCV");
  EXPECT_EQ(child<QLineEdit>(form, "?CNV:FECHA_FIN")->text(), "31.12.9999");
  EXPECT_EQ(child<QLineEdit>(form, "?CNV:ESTADO")->text(), "C");
  screenshot(form, "agreement_form");

  // QPointer becomes null when the widget is destroyed, so the wait below accepts a form that was
  // deleted as well as one that was only hidden. A raw pointer would dangle in the first case.
  QPointer<QWidget> shown = form;
  click(form, "?Cancel");
  ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
  // The browse takes clicks again only after the form's call has returned; a click on a button
  // that is still disabled would be lost.
  ASSERT_TRUE(waitUntil([&] { return child<QPushButton>(browse, "?Close")->isEnabled(); }));
  click(browse, "?Close");
  EXPECT_TRUE(waitFinished());
}

// The application frame with two billing windows tiled, and the hub of an agreement.
TEST_F(AgreementMasterTest, TheFrameTilesItsBillingWindowsAndTheHubShowsTheAgreement) {
  start([] { frame(); });
  qtui::WindowView* app = waitWindow("Application");
  ASSERT_NE(app, nullptr);
  auto* mdi = app->findChild<QMdiArea*>();
  ASSERT_NE(mdi, nullptr);
  ASSERT_TRUE(chooseMenu(app, "Facturacion", "Conceptos"));
  // Waiting for the count to reach 1, then 2, makes sure each menu choice has opened its window
  // before the next step.
  ASSERT_TRUE(waitUntil([&] { return mdi->subWindowList().size() == 1; }));
  ASSERT_TRUE(chooseMenu(app, "Facturacion", "Calendario de Facturacion"));
  ASSERT_TRUE(waitUntil([&] { return mdi->subWindowList().size() == 2; }));
  for (QMdiSubWindow* sub : mdi->subWindowList()) {
    auto* list = sub->widget()->findChild<QTableView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() > 0; })) << sub->windowTitle().toStdString();
  }
  ASSERT_TRUE(chooseMenu(app, "&Ventana", "&Mosaico"));
  QRect a = mdi->subWindowList()[0]->geometry(), b = mdi->subWindowList()[1]->geometry();
  // Both rectangles are in the coordinates of the same MDI area. Windows that merely touch pass,
  // since intersects needs at least one shared pixel.
  EXPECT_FALSE(a.intersects(b)) << "tiled windows overlap";
  screenshot(app, "module_frame_tiled");
  ASSERT_TRUE(chooseMenu(app, "&Archivo", "S&alir"));
  // The frame has to finish before the same test starts a second procedure.
  EXPECT_TRUE(waitFinished());

  start([] { BrwCNV(); });
  qtui::WindowView* browse = waitWindow("Convenios de Facturacion");
  ASSERT_NE(browse, nullptr);
  auto* agreements = child<QWidget>(browse, "?Browse:1")->findChild<QTableView*>();
  ASSERT_TRUE(waitUntil([&] { return agreements->model()->rowCount() >= 3; }));
  click(browse, "?Button7");
  qtui::WindowView* hub = waitWindow("Datos Complementarios del Convenio");
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(child<QPushButton>(hub, "?Button1:2")->isVisible());
  EXPECT_TRUE(child<QPushButton>(hub, "?Button2")->isEnabled());
  screenshot(hub, "agreement_hub");
  QPointer<QWidget> shown = hub;
  click(hub, "?Close");
  ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
  ASSERT_TRUE(waitUntil([&] { return child<QPushButton>(browse, "?Close")->isEnabled(); }));
  click(browse, "?Close");
  EXPECT_TRUE(waitFinished());
}

// The duplication window with its parameters filled in, as the clerk sees it before "Aceptar".
TEST_F(AgreementMasterTest, TheDuplicationWindowShowsItsParameters) {
  start([] { WndDupCNV(); });
  qtui::WindowView* w = waitWindow("Duplicacion de Convenios");
  ASSERT_NE(w, nullptr);
  // The accept button is still hidden while no parameter has been entered.
  EXPECT_FALSE(child<QPushButton>(w, "?BtnAcp")->isVisible());
  auto typeInto = [&](const std::string& entry, const QString& text) {
    auto* e = child<QLineEdit>(w, entry);
    QTest::mouseClick(e, Qt::LeftButton);
    typeText(e, text);
    // Tab moves the focus off the entry, which completes the edit; the description awaited below
    // depends on that.
    QTest::keyClick(e, Qt::Key_Tab);
  };
  typeInto("?loc:VrbIni", "C001");
  typeInto("?loc:VrbFnl", "C002");
  typeInto("?LOC:CNV_H", "C003");
  typeInto("?LOC:CPTV_D", "0001");
  typeInto("?LOC:CPTV_H", "0200");
  // The procedure fills this label from the code C003 typed above, so its text shows that the
  // entry was taken and looked up.
  ASSERT_TRUE(waitUntil([&] { return child<QLabel>(w, "?LOC:DSCCNV_H")->text() == "Suministro de Insumos C.C. La Estacion"; }));
  for (const char* description : {"?LOC:DSCVRBINI", "?LOC:DSCVRBFNL", "?LOC:DSCCNV_H"}) {
    auto* label = child<QLabel>(w, description);
    // Measures the text in the label's own font, so a description wider than its label, which
    // would be cut off on screen, fails here.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << description;
  }
  screenshot(w, "agreement_duplication");
  QPointer<QWidget> shown = w;
  click(w, "?Cancel");
  ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
  EXPECT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
