// The application frame and the complementary-data hub as a clerk uses them.
#include <gtest/gtest.h>

#include <atomic>

#include "module/agreements/agreements.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/threads.h"
#include "support/module/module_fixture.h"

namespace qt1cv {

// Runs the application frame and the agreement's hub window on the scripted display and checks
// what they start, show and leave behind. The frame tests choose menu items that open windows
// running beside the frame, then end the frame and check that no started procedure is left. The
// hub tests first prepare the CNV buffer or a shared count, on which the hub's fields and buttons
// depend.
void frame();

namespace {

using Lines = std::vector<std::string>;

class FrameHubTest : public ModuleTest {
 protected:
  static void addAgreement(const std::string& code, const std::string& description) {
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = description;
    });
  }
};

TEST_P(FrameHubTest, BillingItemsStartIndependentWindowsAndLeavingClosesThem) {
  addAgreement("C001", "Aseo Sede Norte");
  auto run = ui.start([] { frame(); });
  auto app = ui.waitWindow("Application");
  EXPECT_EQ(app.menuItems("Facturacion"), (Lines{"Calendarios de Facturacion por Convenio", "Calendario de Facturacion",
                                                  "Conceptos", "Centro de Costos"}));
  app.menu("Facturacion", "Conceptos");
  // The first list has to be open before the item is chosen again. The second choice must then
  // start another window and not bring back the first, so two windows on different threads are
  // expected.
  ui.waitWindow("Conceptos por Convenios");
  app.menu("Facturacion", "Conceptos");
  auto lists = ui.waitWindows("Conceptos por Convenios", 2);
  EXPECT_NE(lists[0].state().thread, lists[1].state().thread);
  EXPECT_NE(lists[0].state().thread, app.state().thread);
  app.menu("Facturacion", "Centro de Costos");
  ui.waitWindow("Estructura Administrativa  por Convenios");
  app.menu("&Archivo", "S&alir");
  run.join();
  EXPECT_EQ(runningProcedures(), 0);
  EXPECT_TRUE(ui.openWindows().empty());
}

TEST_P(FrameHubTest, TheCloseBoxClosesTheStartedWindowsBeforeTheFrameEnds) {
  // -1 cannot be mistaken for a count, so 0 also proves that the frame returned. The count is
  // taken right after that return, because a reading after the join could miss windows that ended
  // a little later than the frame.
  std::atomic<int> runningWhenTheFrameEnded{-1};
  auto run = ui.start([&] {
    frame();
    runningWhenTheFrameEnded = runningProcedures();
  });
  auto app = ui.waitWindow("Application");
  app.menu("Facturacion", "Conceptos");
  ui.waitWindow("Conceptos por Convenios");
  app.menu("Facturacion", "Centro de Costos");
  ui.waitWindow("Estructura Administrativa  por Convenios");
  app.close();
  run.join();
  EXPECT_EQ(runningWhenTheFrameEnded.load(), 0) << "the module shuts down only after the windows the frame started";
  EXPECT_TRUE(ui.openWindows().empty());
}

TEST_P(FrameHubTest, TheHubShowsTheAgreementAndOpensItsParts) {
  addAgreement("C001", "Aseo Sede Norte");
  auto run = runRequest(0, [] {  // the agreement browse leaves its highlighted row in the buffer
    CNV.clear();
    CNV.CONVENIO = "C001";
    CNV.DESCRIPCION = "Aseo Sede Norte";
  }, [] { WinCNV(); });
  auto hub = ui.waitWindow("Datos Complementarios del Convenio");
  EXPECT_EQ(hub.text("?CNV:CONVENIO"), "C001");
  EXPECT_EQ(hub.text("?CNV:DESCRIPCION"), "Aseo Sede Norte");
  EXPECT_TRUE(hub.hidden("?Button1:2"));
  EXPECT_TRUE(hub.disabled("?Button1:2"));
  EXPECT_FALSE(hub.disabled("?Button2"));
  hub.press("?Button1");
  auto calendars = ui.waitWindow("Calendarios de Proceso");
  calendars.press("?Close");
  hub = ui.waitWindow("Datos Complementarios del Convenio");
  hub.press("?Close");
  run.join();
  EXPECT_EQ(response.load(), RequestCancelled);
}

TEST_P(FrameHubTest, TheConceptsButtonIsOffWhileAConceptFormLooksUpItsAgreement) {
  addAgreement("C001", "Aseo Sede Norte");
  // The count has to be raised before the hub opens and stays up while the hub is read. The hub
  // then turns off ?Button2 and leaves ?Button1 on; the test above finds ?Button2 enabled without
  // a lookup.
  SharedCount::Raised lookup(CptvAgreementLookupActive);
  auto run = runRequest(0, [] {}, [] { WinCNV(); });
  auto hub = ui.waitWindow("Datos Complementarios del Convenio");
  EXPECT_TRUE(hub.disabled("?Button2"));
  EXPECT_FALSE(hub.disabled("?Button1"));
  hub.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(FrameHubTest);

}  // namespace
}  // namespace qt1cv
