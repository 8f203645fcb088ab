// The output-device dialog as the user answers it.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/datamodule/globals.h"
#include "platform/framework/output_calls.h"
#include "runtime/core/levels.h"
#include "runtime/report/private_files.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/test_display.h"

namespace qt1cv {
namespace {

// Runs O_GETDEV on a thread of its own, answers its window as a user would and checks what it
// leaves in KRF and GlobalRequest. SetUp first gives KRF known values, so a cancelled dialog can
// be seen to change nothing. A test calls start(), waits for the window, presses its buttons and
// joins the run before it reads the results.
class DeviceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KRF.DESTINO = "previo";
    KRF.NCOPIAS = 1;
    KRF.TMPFILE = "";
  }
  // Runs the dialog on a thread of its own; what it leaves in GlobalRequest lands in `request_`.
  TestDisplay::Run start() {
    return ui_.start([this] {
      GlobalRequest = ChangeRecord;
      O_GETDEV();
      request_ = GlobalRequest;
    });
  }
  // Rows are found by text because the number of printers differs between machines. The result
  // counts from 1, as chooseRow does; 0 comes with a recorded failure.
  int rowOf(WindowDriver& w, const std::string& text) {
    auto rows = w.column("?Destino", 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == text) return static_cast<int>(i + 1);
    ADD_FAILURE() << "no row " << text;
    return 0;
  }

  TestDisplay ui_;
  // Written on the dialog's thread and read on the test's. It holds -1 until a run has ended.
  std::atomic<int> request_{-1};
};

TEST_F(DeviceDialogTest, OffersTheScreenThePrintersAndTheFileDestinations) {
  auto run = start();
  auto w = ui_.waitWindow("Dispositivo de Salida");
  auto rows = w.column("?Destino", 1);
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows.front(), "Pantalla");
  std::vector<std::string> last(rows.end() - 4, rows.end());
  EXPECT_EQ(last, (std::vector<std::string>{"Disco", "Archivo", "MetaFile", "Email"}));
  // Printers stand between the first row and the last four. With 7 rows, i takes 1 and 2; with 5
  // there is no printer and nothing to check.
  for (std::size_t i = 1; i + 4 < rows.size(); ++i) EXPECT_EQ(rows[i].rfind("Impresora ", 0), 0u) << rows[i];
  w.press("?Cancel");
  run.join();
}

TEST_F(DeviceDialogTest, TheChoiceIsLeftInTheFrameworkGlobals) {
  struct Case {
    std::string row, destino;
    std::string copies;
    short expectedCopies;
  };
  for (const Case& c : {Case{"Disco", "Disco", "3", 3}, Case{"Email", "Email", "1", 1}, Case{"Pantalla", "Pantalla", "999", 999}}) {
    SCOPED_TRACE(c.row);
    auto run = start();
    auto w = ui_.waitWindow("Dispositivo de Salida");
    w.chooseRow("?Destino", rowOf(w, c.row));
    w.type("?Copias", c.copies);
    w.press("?OK");
    run.join();
    EXPECT_EQ(request_, 0);
    EXPECT_EQ(KRF.DESTINO.clip(), c.destino);
    EXPECT_EQ(KRF.NCOPIAS.get(), c.expectedCopies);
    // A new private base name each time, in the report folder, never cut.
    std::string base = KRF.TMPFILE.clip();
    EXPECT_EQ(std::filesystem::path(base).parent_path(), privateReportFolder());
    EXPECT_FALSE(std::filesystem::exists(base));
  }
}

TEST_F(DeviceDialogTest, CancellingLeavesRequestTwoAndTheGlobalsAsTheyWere) {
  for (bool closeBox : {false, true}) {
    auto run = start();
    auto w = ui_.waitWindow("Dispositivo de Salida");
    w.chooseRow("?Destino", rowOf(w, "Disco"));
    closeBox ? w.close() : w.press("?Cancel");
    run.join();
    // start() had set ChangeRecord, so this value can only have been written during the dialog.
    EXPECT_EQ(request_, RequestCancelled);
    EXPECT_EQ(KRF.DESTINO.clip(), "previo");
    EXPECT_EQ(KRF.TMPFILE.clip(), "");
  }
}

TEST_F(DeviceDialogTest, CopiesOutsideOneTo999AreRefusedAndTheDialogStays) {
  auto run = start();
  auto w = ui_.waitWindow("Dispositivo de Salida");
  // 0 and 1000 lie just outside the range on either side.
  for (const char* copies : {"0", "-2", "1000"}) {
    w.type("?Copias", copies);
    w.press("?OK");
    auto box = ui_.waitMessage();
    EXPECT_NE(box.text().find("copias"), std::string::npos) << box.text();
    box.answer(MessageButton::Ok);
    EXPECT_TRUE(w.isOpen());
  }
  w.press("?Cancel");
  run.join();
  // Still the 1 from SetUp: the refused numbers never reached the global.
  EXPECT_EQ(KRF.NCOPIAS.get(), 1);
}

}  // namespace
}  // namespace qt1cv
