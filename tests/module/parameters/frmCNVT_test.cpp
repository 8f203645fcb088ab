// The contract form as its users meet it: the window, a new contract's open end, the third-party
// and agreement lookups, the checks it does not make, its audit entries, and view mode.
#include <gtest/gtest.h>

#include <atomic>

#include "module/parameters/parameters.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Opens frmCNVT over the demo contracts to insert, change, delete and view, then checks the
// window, the stored row and the audit entries. open() passes runRequest a step that fetches the
// contract inside the run, because the CNVT buffer belongs to the thread that uses it. For the
// same reason a test calls stored() after run.join() to load the saved row into its own buffer
// before it compares fields. response is likewise read only after the join.
const char* kForm = "Registro Convenios por Contratos";

class FrmCnvtTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    loadDemoData();
  }
  // The form with `request` on the contract `number` (blank: none), as the contract browse calls it.
  TestDisplay::Run open(int request, const std::string& number = {}) {
    // The number is captured by value because the lambda runs later, inside the run, when the
    // caller's argument may be gone.
    return runRequest(request, [number] { if (!number.empty()) stored(number); }, frmCNVT);
  }
  // The stored contract in the CNVT buffer of the calling thread; false when there is none.
  static bool stored(const std::string& number) {
    // Both the test and the run come through here, so the file is opened only when it is not open
    // yet.
    if (!Access.CNVT.isOpen()) Access.CNVT.open();
    CNVT.clear();
    CNVT.NROCONTRATO = number;
    return Access.CNVT.tryFetch(CNVT.CNVTLLAVE) == Level::Benign;
  }
  // Closes or chooses in a lookup, then waits until the form has taken the answer.
  void closeLookup(const char* lookup) { ModuleTest::closeLookup(lookup, kForm); }
  void choose(const char* lookup, int row) { chooseInLookup(lookup, row, kForm); }
};

TEST_P(FrmCnvtTest, TheWindowShowsItsTwoTabsWithTheirPrompts) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.state().help, "Qt1cv:frmCNV");
  EXPECT_EQ(f.text("?Tab:1"), "General");
  EXPECT_EQ(f.text("?Tab:2"), "Observaciones");
  const std::vector<std::pair<const char*, const char*>> prompts{
      {"?CNVT:NROCONTRATO", "Contrato:"},
      {"?CNVT:DESCRIPCION", "Descripción :"},
      {"?CNVT:IDTERCERO", "Tercero :"},
      {"?CNVT:NIT", "Convenio :"},
      {"?CNVT:FECHA_INI_DATE", " Inicial :"},
      {"?CNVT:FECHA_FIN_DATE", " Final :"},
      {"?CNVT:INTERVENTOR", "Interventor :"},
      {"?CNVT:RESPONSABLE", "Responsable :"},
      {"?CNVT:VALORPRESUPESTO", "Valor del Presupuesto :"},
      {"?CNVT:VALORIMPTO", "Valor del mpuesto"},
      {"?CNVT:RECIBOPUBLICACION", "Recibo de la Publicacion:"},
      {"?CNVT:VALORPUBLICACION", "Valor de la Publicacion:"},
  };
  for (const auto& [control, prompt] : prompts) EXPECT_EQ(f.prompt(control), prompt) << control;
  // These labels are controls of their own and are read with text(); prompt() above starts from
  // the entry field instead.
  const std::vector<std::pair<const char*, const char*>> boxPrompts{{"?CNVT:NOMBRECORTO:Prompt", "Nombre"},
                                                                    {"?CNVT:NOMBRECORTO:Prompt2", "Corto"},
                                                                    {"?CNVT:OBJETO:Prompt", "Objeto"},
                                                                    {"?CNVT:IMAGENIMPTO:Prompt", "Imagen"},
                                                                    {"?CNVT:OBSERVACIONES:Prompt", "Observaciones :"}};
  for (const auto& [control, prompt] : boxPrompts) EXPECT_EQ(f.text(control), prompt) << control;
  EXPECT_EQ(f.text("?Group1"), "Fecha de Vigencia  ");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmCnvtTest, ANewContractIsOpenEndedAndNothingElseIsCheckedOrFilled) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?CNVT:FECHA_FIN_DATE"), "31.12.9999");
  EXPECT_EQ(f.text("?CNVT:FECHA_INI_DATE"), "");
  f.type("?CNVT:NROCONTRATO", "CT-2030-001");
  f.type("?CNVT:FECHA_FIN_DATE", "01.01.2030");
  f.type("?CNVT:FECHA_INI_DATE", "31.12.2030");  // after the end: accepted
  f.type("?CNVT:IDTERCERO", "");
  f.type("?CNVT:NIT", "");
  // Leaving the two lookup fields blank has opened no list: the form is still the only window.
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("CT-2030-001"));
  // makeDate takes month, day, year. The start of 31 December 2030 is stored as typed, although
  // the end is 1 January 2030.
  EXPECT_EQ(CNVT.FECHA_INI_DATE.lng(), makeDate(12, 31, 2030));
  EXPECT_EQ(CNVT.FECHA_FIN_DATE.lng(), makeDate(1, 1, 2030));
  EXPECT_EQ(CNVT.FECHA_INI_TIME.lng(), 0);
  EXPECT_EQ(CNVT.FECHA_FIN_TIME.lng(), 0);
  EXPECT_EQ(CNVT.IDTERCERO.clip(), "");
  EXPECT_EQ(CNVT.NIT.clip(), "");
}

TEST_P(FrmCnvtTest, TheAgreementAndTheThirdPartyAreLookedUpWhenNotFound) {
  struct Case {
    const char* entry;
    const char* known;
    const char* list;
    int row;
    const char* chosen;
  };
  // Each case has a code that exists, which must open nothing, and a row whose code must land in
  // the field: row 3 of the agreements is C003, row 1 of the third parties is 800123456.
  const std::vector<Case> cases{{"?CNVT:NIT", "C002", "Convenios de Facturacion", 3, "C003"},
                                {"?CNVT:IDTERCERO", "900777888", "Terceros", 1, "800123456"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    auto run = open(ChangeRecord, "CT-2024-001");
    auto f = ui.waitWindow(kForm);
    f.type(c.entry, c.known);
    EXPECT_EQ(ui.openWindows(), Lines{kForm});
    f.type(c.entry, "NO-EXISTE");
    EXPECT_FALSE(ui.waitWindow(c.list).hidden("?Select:2"));
    closeLookup(c.list);
    // Closing the list without a choice leaves the unknown code in place and the focus on the
    // field.
    EXPECT_EQ(f.focus(), c.entry);
    EXPECT_EQ(f.text(c.entry), "NO-EXISTE");
    // Typed a second time to call the lookup again, this time to choose from it.
    f.type(c.entry, "NO-EXISTE");
    choose(c.list, c.row);
    EXPECT_EQ(f.text(c.entry), c.chosen);
    f.press("?OK");
    run.join();
    ASSERT_TRUE(stored("CT-2024-001"));
    // One side is made a std::string so that the text is compared; two plain char pointers would
    // compare addresses.
    EXPECT_EQ((c.entry == std::string("?CNVT:NIT") ? CNVT.NIT : CNVT.IDTERCERO).clip(), c.chosen);
  }
}

TEST_P(FrmCnvtTest, AChangeOfTheSupervisorIsLoggedThoughTheLoggedImagesEndBeforeIt) {
  // Has to be set before the form saves, since the entries checked below are read from this log
  // name.
  ASSERT_TRUE(krf::setFileSettings("CNVT", "LOGCNVT", ' ', ' ', ' ').ok);
  auto change = open(ChangeRecord, "CT-2024-002");
  auto f = ui.waitWindow(kForm);
  f.type("?CNVT:INTERVENTOR", "Otro Interventor");
  f.press("?OK");
  change.join();
  auto add = open(InsertRecord);
  f = ui.waitWindow(kForm);
  f.type("?CNVT:NROCONTRATO", "CT-2030-001");
  f.press("?OK");
  add.join();
  ASSERT_TRUE(stored("CT-2030-001"));
  // Taken from the row as stored, so it includes what the form filled in by itself, such as the
  // open end date.
  std::vector<unsigned char> added = CNVT.image();

  auto entries = krf::auditEntries("LOGCNVT");
  // Each save writes two entries: action 9 with the image before it, then the request's own action
  // with the image after it.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].action, 9);
  EXPECT_EQ(entries[1].action, ChangeRecord);
  // INTERVENTOR lies beyond the 1500 bytes that are logged, so the two images are equal although
  // the contract changed.
  EXPECT_EQ(entries[0].image, entries[1].image);
  // The length of 12 keeps the zero byte after the 11 characters of the number; without it the
  // string would stop at the zero.
  EXPECT_EQ(entries[0].image.substr(0, 12), std::string("CT-2024-002\0", 12));
  EXPECT_EQ(entries[2].action, 9);
  // A new contract has no earlier image, so 1500 blanks stand in its place.
  EXPECT_EQ(entries[2].image, std::string(1500, ' '));
  EXPECT_EQ(entries[3].action, InsertRecord);
  EXPECT_EQ(entries[3].image, std::string(added.begin(), added.begin() + 1500));
}

// A contract saved without edits keeps the budget value its picture rounds, and logs nothing.
TEST_P(FrmCnvtTest, SavingWithoutEditsKeepsTheBudgetValueAndLogsNothing) {
  ASSERT_TRUE(krf::setFileSettings("CNVT", "LOGCNVT", ' ', ' ', ' ').ok);
  ASSERT_TRUE(stored("CT-2024-002"));
  // Three decimals, while the picture shows two: 1500.125 appears as 1,500.13. Writing the shown
  // text back would change the value and log a change. An eighth is exact in binary, so the
  // comparison below can be exact.
  CNVT.VALORPRESUPESTO = 1500.125;
  ASSERT_EQ(Access.CNVT.update(), Level::Benign);
  auto run = open(ChangeRecord, "CT-2024-002");
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?CNVT:VALORPRESUPESTO"), "  1,500.13");
  f.press("?OK");
  run.join();
  ASSERT_TRUE(stored("CT-2024-002"));
  EXPECT_EQ(CNVT.VALORPRESUPESTO.num(), 1500.125);
  EXPECT_TRUE(krf::auditEntries("LOGCNVT").empty());
}

TEST_P(FrmCnvtTest, AContractOpenedToViewOnlyCloses) {
  auto run = open(ViewRecord, "CT-2024-001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNVT:DESCRIPCION", "Cambiada");
  f.press("?CallLookup");
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  // In view mode OK only closes the form, so the answer is RequestCancelled and the typed
  // description is not stored.
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
  ASSERT_TRUE(stored("CT-2024-001"));
  EXPECT_EQ(CNVT.DESCRIPCION.clip(), "Aseo Clinica Santa Maria");
}

TEST_P(FrmCnvtTest, DeletingWithoutTheDeleteRightOnlyShowsTheContract) {
  actAs("clerk", "CAJA", {{"Qt1cv:frmCNVT", {true, true, false, false}}});
  auto refused = open(DeleteRecord, "CT-2024-003");
  ui.waitWindow(kForm).press("?OK");
  refused.join();
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(stored("CT-2024-003"));
  actAsAdministrator();
  // The same contract is deleted this time, which shows that only the missing right kept it
  // before.
  auto granted = open(DeleteRecord, "CT-2024-003");
  ui.waitWindow(kForm).press("?OK");
  granted.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_FALSE(stored("CT-2024-003"));
}

// Another clerk saves the contract while the form is open: refused once, then both kept.
TEST_P(FrmCnvtTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  auto run = open(ChangeRecord, "CT-2024-001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNVT:OBSERVACIONES", "Nota de A");
  // The other clerk changes a different field from the one typed in the form, so both changes can
  // be kept.
  runAsOtherUser("UPDATE CNVT SET INTERVENTOR = 'Interventor de B' WHERE NROCONTRATO = 'CT-2024-001'");
  refusedAsChangedMeanwhile(f);
  // After the refusal the form shows the other clerk's value, while the note typed here is still
  // there to be saved by the second OK.
  EXPECT_EQ(f.text("?CNVT:INTERVENTOR"), "Interventor de B");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("CT-2024-001"));
  EXPECT_EQ(CNVT.OBSERVACIONES.clip(), "Nota de A");
  EXPECT_EQ(CNVT.INTERVENTOR.clip(), "Interventor de B");
}

QT1CV_INSTANTIATE_DB_SUITE(FrmCnvtTest);

}  // namespace
}  // namespace qt1cv
