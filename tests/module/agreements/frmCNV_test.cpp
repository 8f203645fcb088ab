// The agreement form as its users meet it: the window, the defaults of a new agreement, the
// code lookups with their policy kinds, the checks it does not make, the field rules and audit
// entries of the framework, rights that make it a view, and a contract added from within it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "module/agreements/agreements.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/data/database.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/stop_dialog.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kForm = "Registro Convenios de Facturacion";
const char* kPolicies = "Politicas y Formatos";
const char* kThirdParties = "Terceros";
const char* kContracts = "Convenios de Facturacion";

class FrmCnvTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    loadDemoData();
    GLO.TIPOPLT = "";
  }
  // The form with `request` on the agreement `code` (blank: none), as a browse calls it.
  TestDisplay::Run open(int request, const std::string& code = {}) {
    return runRequest(request, [code] { if (!code.empty()) stored(code); }, frmCNV);
  }
  // The stored agreement in the CNV buffer of the calling thread; false when there is none.
  static bool stored(const std::string& code) {
    if (!Access.CNV.isOpen()) Access.CNV.open();
    CNV.clear();
    CNV.CONVENIO = code;
    return Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign;
  }
  static void addPolicy(const std::string& code, const std::string& kind) {
    if (!Access.PLT.isOpen()) Access.PLT.open();
    addRow(Access.PLT, [&] {
      PLT.CODIGO = code;
      PLT.TIPO = kind;
    });
  }
  static std::vector<krf::AuditEntry> audit() { return krf::auditEntries("LOGCNV"); }
  // Closes or chooses in a lookup, then waits until the form has taken the answer.
  void closeLookup(const char* lookup) { ModuleTest::closeLookup(lookup, kForm); }
  void choose(const char* lookup, int row) { chooseInLookup(lookup, row, kForm); }
};

TEST_P(FrmCnvTest, TheWindowShowsItsThreeTabsWithTheirPromptsAndPictures) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  WindowState s = f.state();
  EXPECT_EQ(s.help, "Qt1cv:frmCNV");
  EXPECT_EQ(f.text("?Tab:1"), "General");
  EXPECT_EQ(f.text("?Tab:2"), "Observaciones");
  EXPECT_EQ(f.text("?Tab:3"), "De la Contabilizacion");
  EXPECT_EQ(f.text("?Group1"), "Fecha de Vigencia  ");
  struct Entry {
    const char* control;
    const char* prompt;
    const char* picture;
    const char* tab;
  };
  const Entry entries[] = {
      {"?CNV:CONVENIO", "Convenio :", "@s20", "?Tab:1"},
      {"?CNV:NROCONTRATO", "Nro Contrato :", "@s40", "?Tab:1"},
      {"?CNV:DESCRIPCION", "Descripción :", "@s30", "?Tab:1"},
      {"?CNV:IDTERCERO", "Tercero :", "@s20", "?Tab:1"},
      {"?CNV:FECHA_INI", " Inicial :", "@d6.", "?Group1"},
      {"?CNV:FECHA_FIN", " Final :", "@d6.", "?Group1"},
      {"?CNV:POLITICA", "Política :", "@s8", "?Tab:1"},
      {"?CNV:FORMATO", "Formato :", "@s8", "?Tab:1"},
      {"?CNV:PLTFCT", "Politica de Tesoreria :", "@s9", "?Tab:1"},
      {"?CNV:INTERVENTOR", "Interventor :", "@s60", "?Tab:1"},
      {"?CNV:RESPONSABLE", "Responsable :", "@s60", "?Tab:1"},
      {"?CNV:DIRECCIONENVIO", "Direccion de Envio :", "@s100", "?Tab:1"},
      {"?CNV:VALORPRESUPESTO", "Valor del Presupuesto :", "@n10.2", "?Tab:1"},
      {"?CNV:ESTADO", "Estado :", "@s1", "?Tab:1"},
      {"?CNV:CUPO", "Cupo :", "@n10.2", "?Tab:1"},
      {"?CNV:IND_PAQUETE", "Por Tope :", "@s1", "?Tab:1"},
      {"?CNV:FCTTRANSACCION", "Transacción :", "@s16", "?Tab:3"},
      {"?CNV:FCTTIPO", "Código del Tipo de Documento :", "@s20", "?Tab:3"},
      {"?CNV:FCTSUBTIPO", "Subtipo de Documento :", "@s20", "?Tab:3"},
      {"?CNV:FCTMONEDA", "Moneda :", "@s3", "?Tab:3"},
      {"?CNV:FCTPLAZO", "Plazo:", "@n5", "?Tab:3"},
      {"?CNV:FCTAMORTIZACION", "Amortizacion :", "@n5", "?Tab:3"},
      {"?CNV:FCTCOBRADOR", "Código del Cobrador :", "@s20", "?Tab:3"},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.control);
    const ControlState* c = s.find(e.control);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(f.prompt(e.control), e.prompt);
    EXPECT_EQ(c->picture, e.picture);
    EXPECT_EQ(s.find(c->parent)->name, e.tab);
  }
  EXPECT_EQ(f.text("?CNV:OBSERVACIONES:Prompt"), "Observaciones :");
  EXPECT_EQ(s.find(s.find("?CNV:OBSERVACIONES")->parent)->name, "?Tab:2");
  EXPECT_EQ(s.find("?CNV:ESTADO")->status, "Esatdo '' Aporbado C, cotizacion");
  EXPECT_EQ(s.find("?CNV:FCTPLAZO")->status, "Plazo de pago - dias");
  for (const char* b : {"?CallLookup", "?CallLookup:2", "?CallLookup:3", "?CallLookup:4", "?CallLookup:5"})
    EXPECT_EQ(f.text(b), "...") << b;
  EXPECT_EQ(f.text("?Button7"), "C");
  EXPECT_EQ(f.text("?Button8"), "C");
  EXPECT_EQ(f.text("?OK"), "Aceptar");
  EXPECT_EQ(f.text("?Cancel"), "Cancelar");
  EXPECT_EQ(f.text("?Help"), "Ayuda");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmCnvTest, ANewAgreementShowsItsDefaultsAndKeepsThemWhenSavedUntouched) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?CNV:FECHA_FIN"), "31.12.9999");
  EXPECT_EQ(f.text("?CNV:POLITICA"), "OLQCV");
  EXPECT_EQ(f.text("?CNV:FORMATO"), "FCT01");
  EXPECT_EQ(f.text("?CNV:PLTFCT"), "CIRCV");
  EXPECT_EQ(f.text("?CNV:ESTADO"), "C");
  EXPECT_EQ(f.text("?CNV:FECHA_INI"), "");
  EXPECT_EQ(f.text("?CNV:CONVENIO"), "");
  EXPECT_EQ(f.status(0), "");  // no action text shown
  f.type("?CNV:CONVENIO", "C900");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("C900"));
  EXPECT_EQ(CNV.FECHA_FIN.lng(), openEndDate());
  EXPECT_EQ(CNV.FECHA_INI.lng(), 0);
  EXPECT_EQ(CNV.POLITICA.clip(), "OLQCV");
  EXPECT_EQ(CNV.FORMATO.clip(), "FCT01");
  EXPECT_EQ(CNV.PLTFCT.clip(), "CIRCV");
  EXPECT_EQ(CNV.ESTADO.clip(), "C");
  EXPECT_EQ(CNV.INDICETRC.clip(), "");
}

// Each code field: an unknown code opens its lookup (with the policy kind set), cancelling puts
// the focus back, choosing copies the code; the "..." button calls the lookup without a check.
TEST_P(FrmCnvTest, EachCodeFieldLooksItsCodeUpInItsOwnList) {
  struct Case {
    const char* entry;
    const char* button;
    const char* list;
    const char* kind;
    Lines offered;  // first column of the lookup
    int row;
    const char* chosen;
  };
  const std::vector<Case> cases{
      {"?CNV:POLITICA", "?CallLookup", kPolicies, "Politica", {"CIRCV", "OLQCV"}, 1, "CIRCV"},
      {"?CNV:FORMATO", "?CallLookup:2", kPolicies, "Documento", {"FCT01", "FCT02"}, 2, "FCT02"},
      {"?CNV:PLTFCT", "?CallLookup:4", kPolicies, "Politica", {"CIRCV", "OLQCV"}, 2, "OLQCV"},
      {"?CNV:IDTERCERO", "?CallLookup:3", kThirdParties, "", {"800123456", "860555321", "900777888"}, 2, "860555321"},
      {"?CNV:NROCONTRATO", "?CallLookup:5", kContracts, "", {"CT-2024-001", "CT-2024-002", "CT-2024-003"}, 3,
       "CT-2024-003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    GLO.TIPOPLT = "";
    auto run = open(ChangeRecord, "C001");
    auto f = ui.waitWindow(kForm);
    f.type(c.entry, "ZZ9");
    auto list = ui.waitWindow(c.list);
    EXPECT_EQ(GLO.TIPOPLT.clip(), c.kind);
    EXPECT_EQ(list.column("?Browse:1", 1), c.offered);
    closeLookup(c.list);
    EXPECT_EQ(f.focus(), c.entry);
    EXPECT_EQ(f.text(c.entry), "ZZ9");
    f.type(c.entry, "ZZ9");
    choose(c.list, c.row);
    EXPECT_EQ(f.text(c.entry), c.chosen);
    GLO.TIPOPLT = "";
    f.press(c.button);  // a code that exists: the button opens the lookup all the same
    closeLookup(c.list);
    EXPECT_EQ(GLO.TIPOPLT.clip(), c.kind);
    EXPECT_EQ(f.text(c.entry), c.chosen);
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FrmCnvTest, APolicyCodeIsCheckedOnItsKeyAloneSoADocumentFormatIsAcceptedAsBillingPolicy) {
  auto run = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:POLITICA", "FCT01");
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  f.press("?OK");
  run.join();
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.POLITICA.clip(), "FCT01");
}

TEST_P(FrmCnvTest, ANineCharacterTreasuryPolicyIsCheckedOnItsFirstEightCharacters) {
  addPolicy("TESORE01", "Politica");
  auto run = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:PLTFCT", "TESORE02X");
  choose(kPolicies, 3);
  EXPECT_EQ(f.text("?CNV:PLTFCT"), "TESORE01");
  f.type("?CNV:PLTFCT", "TESORE01X");
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  f.press("?OK");
  run.join();
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.PLTFCT.clip(), "TESORE01X");
}

TEST_P(FrmCnvTest, ThePolicyKindIsSetWhenAPolicyIsAcceptedOrAFormatCheckedAndLeftSet) {
  auto run = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:POLITICA", "");
  EXPECT_EQ(GLO.TIPOPLT.clip(), "Politica");
  GLO.TIPOPLT = "otro";
  f.type("?CNV:FORMATO", "");  // blank: not checked, and the kind stays
  EXPECT_EQ(GLO.TIPOPLT.clip(), "otro");
  f.type("?CNV:FORMATO", "FCT02");
  EXPECT_EQ(GLO.TIPOPLT.clip(), "Documento");
  f.press("?Cancel");
  run.join();
  EXPECT_EQ(GLO.TIPOPLT.clip(), "Documento");
}

TEST_P(FrmCnvTest, DatesInAnyOrderAndAnyStateAreSavedAsTyped) {
  ui.setDatePicker([](long) { return makeDate(6, 30, 2031); });
  auto run = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:FECHA_FIN", "01.01.2030");
  f.press("?Button7");
  EXPECT_EQ(f.text("?CNV:FECHA_INI"), "30.06.2031");
  f.type("?CNV:ESTADO", "Z");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.FECHA_INI.lng(), makeDate(6, 30, 2031));
  EXPECT_EQ(CNV.FECHA_FIN.lng(), makeDate(1, 1, 2030));
  EXPECT_EQ(CNV.ESTADO.clip(), "Z");
}

TEST_P(FrmCnvTest, AnAgreementCodeInUseIsRefusedOnWritingAndTheFormStaysOpen) {
  installStopDialog();
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:CONVENIO", "C001");
  f.type("?CNV:DESCRIPCION", "Otro");
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text().substr(0, box.text().find("|CNV: ")),
            "Ya existe el registro C001 en el archivo CNV.|Cambie la clave y vuelva a grabar, o busque el registro "
            "que ya existe.");
  box.answer(box.buttons().front());
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  run.join();
  removeStopDialog();
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Aseo Clinica Santa Maria");
}

// Widths count characters: a twenty-letter code with accents is stored whole and found again,
// thirty 'é' fit the description's @s30 entry, and the image keeps one byte per character.
// A text stored by the database's own means reads back as it was.
TEST_P(FrmCnvTest, AccentedCodesAndDescriptionsAreStoredWhole) {
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "é";
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:CONVENIO", "ÑANDÚ-0123456789ABCD");
  f.type("?CNV:DESCRIPCION", accents);
  f.press("?OK");
  run.join();
  ASSERT_TRUE(stored("ÑANDÚ-0123456789ABCD"));
  EXPECT_EQ(CNV.CONVENIO.str(), "ÑANDÚ-0123456789ABCD");
  EXPECT_EQ(CNV.DESCRIPCION.str(), accents);
  EXPECT_EQ(CNV.size(), 32302u);
  EXPECT_EQ(CNV.data()[0], 0xD1);  // Ñ, in one byte

  Database::connection().execute("UPDATE CNV SET DESCRIPCION = 'Aseo Ñandú €' WHERE CONVENIO = 'C001'");
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.DESCRIPCION.str(), "Aseo Ñandú €");
}

// ----- field rules and audit log, as the framework keeps them -----

TEST_P(FrmCnvTest, TheFrameworksFieldRulesOfTheUsersGroupShapeTheForm) {
  ASSERT_TRUE(krf::setFieldRule("CNV", "?CNV:CUPO", "CAJA", "Tope :", "00010").ok);
  ASSERT_TRUE(krf::setFieldRule("CNV", "?CNV:IDTERCERO", "CAJA", "", "00100").ok);
  ASSERT_TRUE(krf::setFieldRule("CNV", "?CNV:CUPO", "", "Cupo General :", "00000").ok);
  ASSERT_TRUE(krf::setFileSettings("CNV", "", '1', '1', ' ').ok);
  actAs("clerk", "CAJA", {{"Qt1cv:frmCNV", {true, true, true, false}}, {"PWLC0:BRWPRO", {false, false, false, true}}});
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.prompt("?CNV:CUPO"), "Tope :");
  EXPECT_TRUE(f.hidden("?CNV:CUPO"));
  EXPECT_TRUE(f.required("?CNV:IDTERCERO"));
  f.type("?CNV:IDTERCERO", "");  // required: even blank, it is looked up
  closeLookup(kThirdParties);
  EXPECT_EQ(f.focus(), "?CNV:IDTERCERO");
  f.press("?Cancel");
  run.join();

  actAsAdministrator();
  ASSERT_TRUE(krf::setFileSettings("CNV", "", '1', '0', ' ').ok);
  KRF.USUARIO = "clerk";
  KRF.GRUPO = "CAJA";
  auto blankGroup = open(InsertRecord);
  f = ui.waitWindow(kForm);
  EXPECT_EQ(f.prompt("?CNV:CUPO"), "Cupo General :");
  EXPECT_FALSE(f.hidden("?CNV:CUPO"));
  f.press("?Cancel");
  blankGroup.join();

  actAsAdministrator();
  ASSERT_TRUE(krf::setFileSettings("CNV", "", '1', '1', '1').ok);
  auto forbidden = open(ChangeRecord, "C001");
  forbidden.join();
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(ui.openWindows().empty());
}

// A form its file settings shut ends in its Init, after its window was opened: it never shows.
TEST_P(FrmCnvTest, AFormItsFileSettingsShutNeverAppears) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "", '1', '1', '1').ok);
  auto forbidden = open(ChangeRecord, "C001");
  forbidden.join();
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(ui.windowsOpened().empty());
}

TEST_P(FrmCnvTest, TheAuditLogHoldsTheImagesOfEveryCompletedChangeInsertAndDelete) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  auto untouched = open(ChangeRecord, "C001");
  ui.waitWindow(kForm).press("?OK");
  untouched.join();
  auto cancelled = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:DESCRIPCION", "Cancelada");
  f.press("?Cancel");
  cancelled.join();
  EXPECT_TRUE(audit().empty());

  stored("C001");
  std::vector<unsigned char> before = CNV.image();
  auto change = open(ChangeRecord, "C001");
  f = ui.waitWindow(kForm);
  f.type("?CNV:DESCRIPCION", "Aseo Clinica Santa Maria II");
  f.press("?OK");
  change.join();
  stored("C001");
  std::vector<unsigned char> after = CNV.image();
  auto insert = open(InsertRecord);
  f = ui.waitWindow(kForm);
  f.type("?CNV:CONVENIO", "C900");
  f.press("?OK");
  insert.join();
  ASSERT_TRUE(stored("C900"));
  std::vector<unsigned char> added = CNV.image();
  auto remove = open(DeleteRecord, "C900");
  ui.waitWindow(kForm).press("?OK");
  remove.join();
  EXPECT_FALSE(stored("C900"));

  auto entries = audit();
  ASSERT_EQ(entries.size(), 6u);
  std::vector<int> actions;
  for (const auto& e : entries) {
    actions.push_back(e.action);
    EXPECT_EQ(e.image.size(), 1500u);
    EXPECT_EQ(e.fileTag, "CNV");
    EXPECT_EQ(e.user, administrator);
  }
  EXPECT_EQ(actions, (std::vector<int>{9, ChangeRecord, 9, InsertRecord, 9, DeleteRecord}));
  auto first1500 = [](const std::vector<unsigned char>& r) { return std::string(r.begin(), r.begin() + 1500); };
  EXPECT_EQ(entries[0].image, first1500(before));
  EXPECT_EQ(entries[1].image, first1500(after));
  EXPECT_EQ(entries[2].image, std::string(1500, ' '));
  EXPECT_EQ(entries[3].image, first1500(added));
  EXPECT_EQ(entries[4].image, entries[3].image);
  EXPECT_EQ(entries[5].image, entries[3].image);
}

// A save without edits writes back nothing the pictures do not show: the record and its stored
// row stay exactly as they were, and no audit entry is written.
TEST_P(FrmCnvTest, SavingWithoutEditsChangesNothingAndLogsNothing) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  ASSERT_TRUE(stored("C001"));
  CNV.DESCRIPCION = "Aseo y cafeteria de la clinica Santa Maria, sede norte";  // 53 characters
  CNV.CUPO = 1234.567;
  CNV.VALORPRESUPESTO = 66666.666667;
  ASSERT_EQ(Access.CNV.update(), Level::Benign);
  ASSERT_TRUE(stored("C001"));
  const std::vector<unsigned char> before = CNV.image();
  for (int save = 0; save < 3; ++save) {
    auto run = open(ChangeRecord, "C001");
    ui.waitWindow(kForm).press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
  }
  ASSERT_TRUE(stored("C001"));
  EXPECT_TRUE(CNV.image() == before);
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Aseo y cafeteria de la clinica Santa Maria, sede norte");
  EXPECT_EQ(CNV.CUPO.num(), 1234.567);
  EXPECT_EQ(CNV.VALORPRESUPESTO.num(), 66666.666667);
  EXPECT_TRUE(audit().empty());
}

// The database refuses every audit row, as a full disk or a lost connection would at that point.
void refuseAuditEntries(DbKind kind) {
  Database::ensureSchema(krf::auditLayout());
  Connection& c = Database::connection();
  if (kind == DbKind::SQLite) {
    c.execute("CREATE TRIGGER refuse_audit BEFORE INSERT ON KLOG BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
  } else {
    c.execute("CREATE FUNCTION refuse_audit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'audit refused'; END $$ "
              "LANGUAGE plpgsql");
    c.execute("CREATE TRIGGER refuse_audit BEFORE INSERT ON KLOG FOR EACH ROW EXECUTE FUNCTION refuse_audit()");
  }
}

// A save whose audit entry cannot be written fails as a whole: the file error is shown, the form
// stays open and the stored agreement is as it was, for a change, an insert and a delete.
TEST_P(FrmCnvTest, ASaveWhoseAuditEntryIsRefusedFailsAndLeavesTheRecordAsItWas) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  stored("C950");
  CNV.CONVENIO = "C950";  // nothing refers to it
  ASSERT_EQ(Access.CNV.insert(), Level::Benign);
  refuseAuditEntries(kind());
  installStopDialog();
  struct Case {
    int request;
    const char* code;
  };
  for (const Case c : {Case{ChangeRecord, "C001"}, Case{InsertRecord, ""}, Case{DeleteRecord, "C950"}}) {
    SCOPED_TRACE(c.request);
    std::vector<unsigned char> before;
    if (*c.code) {
      ASSERT_TRUE(stored(c.code));
      before = CNV.image();
    }
    auto run = open(c.request, c.code);
    auto f = ui.waitWindow(kForm);
    if (c.request == ChangeRecord) f.type("?CNV:DESCRIPCION", "Cambiada");
    if (c.request == InsertRecord) f.type("?CNV:CONVENIO", "C900");
    f.press("?OK");
    auto box = ui.waitMessage();
    EXPECT_NE(box.text().find("KLOG"), std::string::npos) << box.text();
    box.answer(box.buttons().front());
    EXPECT_TRUE(f.isOpen());
    f.press("?Cancel");
    run.join();
    EXPECT_EQ(response, RequestCancelled);
    if (*c.code) {
      ASSERT_TRUE(stored(c.code));
      EXPECT_TRUE(CNV.image() == before);
    } else {
      EXPECT_FALSE(stored("C900"));
    }
  }
  removeStopDialog();
  EXPECT_TRUE(audit().empty());
}

// A delete the data module refuses (the agreement has calendars) is shown and nothing is logged.
TEST_P(FrmCnvTest, AnAgreementWithCalendarsCannotBeDeleted) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  installStopDialog();
  auto run = open(DeleteRecord, "C003");
  auto f = ui.waitWindow(kForm);
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_NE(box.text().find("CPV"), std::string::npos) << box.text();
  box.answer(box.buttons().front());
  f.press("?Cancel");
  run.join();
  removeStopDialog();
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(stored("C003"));
  EXPECT_TRUE(audit().empty());
}

// ----- rights and view mode -----

TEST_P(FrmCnvTest, ARequestTheUserHasNoRightToOpensTheFormToView) {
  actAs("clerk", "CAJA", {{"Qt1cv:frmCNV", {false, true, false, false}}, {"TPOL:BRWPLT", {true, true, true, true}}});
  auto insert = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:CONVENIO", "C900");
  f.press("?CallLookup");  // a view calls nothing
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  f.press("?OK");
  insert.join();
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_FALSE(stored("C900"));

  auto change = open(ChangeRecord, "C002");
  f = ui.waitWindow(kForm);
  f.type("?CNV:RESPONSABLE", "Otra Persona");
  f.press("?OK");
  change.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("C002"));
  EXPECT_EQ(CNV.RESPONSABLE.clip(), "Otra Persona");
}

// ----- procedures called from the form -----

// The contract lookup adds a contract whose form checks its agreement code by reading CNV: the
// agreement form still saves its own agreement, with only the chosen contract number copied in.
TEST_P(FrmCnvTest, AContractAddedFromTheContractLookupLeavesTheFormOnItsOwnAgreement) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  stored("C002");
  std::vector<unsigned char> otherBefore = CNV.image();
  auto run = open(ChangeRecord, "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?CNV:INTERVENTOR", "Nuevo Interventor");
  f.press("?CallLookup:5");
  auto contracts = ui.waitWindow(kContracts);
  contracts.press("?Insert:3");
  auto contract = ui.waitWindow("Registro Convenios por Contratos");
  contract.type("?CNVT:NROCONTRATO", "CT-2025-009");
  contract.type("?CNVT:NIT", "C002");  // found: CNV now holds C002 on this thread
  contract.press("?OK");
  contract.waitClosed();
  choose(kContracts, 4);
  EXPECT_EQ(f.text("?CNV:NROCONTRATO"), "CT-2025-009");
  EXPECT_EQ(f.text("?CNV:CONVENIO"), "C001");
  EXPECT_EQ(f.text("?CNV:INTERVENTOR"), "Nuevo Interventor");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Clinica Santa Maria");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(stored("C001"));
  EXPECT_EQ(CNV.NROCONTRATO.clip(), "CT-2025-009");
  EXPECT_EQ(CNV.INTERVENTOR.clip(), "Nuevo Interventor");
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Aseo Clinica Santa Maria");
  ASSERT_TRUE(stored("C002"));
  EXPECT_EQ(CNV.image(), otherBefore);
  auto entries = audit();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries) EXPECT_EQ(e.image.substr(0, 5), std::string("C001\0", 5));
}

// Another clerk saves the agreement while the form is open: the form's save is refused once,
// shows the other clerk's values beside its own edits, and the next "Aceptar" keeps both; an
// approval (state 'A') saved meanwhile is not reset by the stale form.
TEST_P(FrmCnvTest, ASaveNeverUndoesWhatAnotherClerkSavedMeanwhile) {
  struct Case {
    const char* other;
    const char* control;
    const char* typed;
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {"UPDATE CNV SET DESCRIPCION = 'Descripcion de B', CUPO = 4321 WHERE CONVENIO = 'C001'", "?CNV:OBSERVACIONES",
       "Nota de A",
       [] {
         EXPECT_EQ(CNV.DESCRIPCION.clip(), "Descripcion de B");
         EXPECT_EQ(CNV.CUPO.num(), 4321.0);
         EXPECT_EQ(CNV.OBSERVACIONES.clip(), "Nota de A");
       }},
      {"UPDATE CNV SET ESTADO = 'A' WHERE CONVENIO = 'C001'", "?CNV:DESCRIPCION", "Descripcion de A",
       [] {
         EXPECT_EQ(CNV.ESTADO.clip(), "A");
         EXPECT_EQ(CNV.DESCRIPCION.clip(), "Descripcion de A");
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(stored("C001"));
    auto run = open(ChangeRecord, "C001");
    auto f = ui.waitWindow(kForm);
    f.type(c.control, c.typed);
    runAsOtherUser(c.other);
    refusedAsChangedMeanwhile(f);
    f.press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted) << c.other;
    ASSERT_TRUE(stored("C001"));
    c.check();
  }
}

QT1CV_INSTANTIATE_DB_SUITE(FrmCnvTest);

}  // namespace
}  // namespace qt1cv
