// The contract browse as its users work it: what it lists, the contract lookup's answers, the
// locators (which do not fold case) and the contract form reached from an empty list.
#include <gtest/gtest.h>

#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// Drives the BrwCNVT window over rows added by each test and checks what it lists and what it
// leaves to its caller. browse() sets GlobalRequest, runs the window beside the test and copies
// the answer into an Outcome, while the test works the window through the driver from list(). The
// run holds a reference to that Outcome, so it must outlive the run and be read only after join().
class BrwCNVTTest : public ModuleTest {
 protected:
  static void addContract(const std::string& number, const std::string& description,
                          const std::string& agreement = {}) {
    if (!Access.CNVT.isOpen()) Access.CNVT.open();
    addRow(Access.CNVT, [&] {
      CNVT.NROCONTRATO = number;
      CNVT.DESCRIPCION = description;
      CNVT.NIT = agreement;
      // makeDate takes month, day, year: this is 1 February 2024, which the list shows as
      // 01.02.2024.
      CNVT.FECHA_INI_DATE = makeDate(2, 1, 2024);
      CNVT.FECHA_FIN_DATE = openEndDate();
      CNVT.OBJETO = "Aseo de oficinas";
    });
  }

  struct Outcome {
    int response = 0;
    std::string contract, agreement;
  };
  TestDisplay::Run browse(int request, Outcome& out) {
    return ui.start([request, &out] {
      GlobalRequest = request;
      BrwCNVT();
      // Copied inside the run, straight after BrwCNVT returns, because the response and the CNVT
      // buffer are the procedure's way of answering its caller.
      out.response = GlobalResponse;
      out.contract = CNVT.NROCONTRATO.clip();
      out.agreement = CNVT.NIT.clip();
    });
  }
  WindowDriver list() { return ui.waitWindow("Convenios de Facturacion"); }
  static std::string highlighted(const WindowDriver& w) {
    // selectedRow counts from 1 and the vector from 0, so row 2 is read at index 1. Column 0 is
    // the contract number, whichever tab is in front. A selected row of 0 would wrap round and
    // make at() throw.
    return w.rows("?Browse:1").at(static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1).at(0);
  }
};

TEST_P(BrwCNVTTest, ListsTheContractsWithTheOpenEndDateInFechaFinal) {
  addContract("K-2024-01", "Aseo sede norte");
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCNV");
  EXPECT_EQ(w.headers("?Browse:1"),
            (Lines{"Nro de Contrato", "Descripción", "Fecha Inicial", "Fecha Final", "Objeto"}));
  EXPECT_EQ(w.rows("?Browse:1"),
            (std::vector<Lines>{{"K-2024-01", "Aseo sede norte", "01.02.2024", "31.12.9999", "Aseo de oficinas"}}));
  WindowState state = w.state();
  const auto& columns = state.find("?Browse:1")->list.columns;
  EXPECT_EQ(columns[3].group, "Vigencia");
  EXPECT_EQ(columns[3].align, Align::Right);
  // Request 0 only browses; the select button appears when the request is SelectRecord.
  EXPECT_TRUE(w.hidden("?Select:2"));
  w.press("?Close");
  run.join();
}

TEST_P(BrwCNVTTest, CalledToSelectItAnswersTheContractOrTwoWhenClosedWithSalir) {
  addContract("K-01", "Uno", "CNV-A");
  addContract("K-02", "Dos", "CNV-B");
  Outcome chosen;
  auto run = browse(SelectRecord, chosen);
  auto w = list();
  EXPECT_EQ(w.text("?Select:2"), "&Seleccionar");
  EXPECT_FALSE(w.hidden("?Select:2"));
  // The second row is K-02, so the answer cannot be confused with the row a fresh list would start
  // on.
  w.chooseRow("?Browse:1", 2);
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(chosen.response, RequestCompleted);
  EXPECT_EQ(chosen.contract, "K-02");
  EXPECT_EQ(chosen.agreement, "CNV-B") << "the whole contract is in the buffer";

  Outcome closed;
  auto again = browse(SelectRecord, closed);
  list().press("?Close");
  again.join();
  EXPECT_EQ(closed.response, 2);
}

TEST_P(BrwCNVTTest, TheLocatorsSearchWithTheTypedTextUnchanged) {
  addContract("A-100", "zona centro");
  addContract("B-200", "Zona Norte");
  addContract("a-050", "Bodega");
  addContract("b-010", "almacen");
  Outcome out;
  auto run = browse(SelectRecord, out);
  auto w = list();
  // Capitals sort before small letters, so a-050 comes after B-200 and not beside A-100.
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A-100", "B-200", "a-050", "b-010"}));
  w.type("?CNVT:NROCONTRATO", "B");
  EXPECT_EQ(highlighted(w), "B-200");
  w.type("?CNVT:NROCONTRATO", "a");
  EXPECT_EQ(highlighted(w), "a-050") << "a folding locator would stop at A-100";

  w.selectTab("?CurrentTab", "Por Descripcion");
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Bodega", "Zona Norte", "almacen", "zona centro"}));
  w.type("?CNVT:DESCRIPCION", "a");
  // The match is "almacen", the third row of this order; highlighted() reports its contract
  // number, b-010.
  EXPECT_EQ(highlighted(w), "b-010");
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.contract, "b-010");
}

TEST_P(BrwCNVTTest, WithNoContractsInsertStillOpensTheContractForm) {
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  EXPECT_TRUE(w.rows("?Browse:1").empty());
  w.press("?Insert:3");
  // The form opens over the list and is cancelled first; the list can then be closed and the run
  // joined.
  ui.waitWindow("Registro Convenios por Contratos").press("?Cancel");
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(BrwCNVTTest);

}  // namespace
}  // namespace qt1cv
