// The sibling modules' lookup windows as a form's user meets them: called to select they offer
// their rows and leave the chosen one in the record buffer; closed they answer cancelled; they
// check the user's rights and carry the security keys of every window. Every lookup that the
// module's forms call is used once the way its caller uses it.
#include "platform/siblings/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/security.h"
#include "runtime/ui/test_display.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// Inserts one row. The buffer is cleared first, so a field that `fill` does not set is blank and
// not left over from the row before. The file is opened only if it is closed, and it stays open
// until TearDown. A failed ASSERT leaves this function alone; the caller goes on.
void add(FileManager& file, const std::function<void()>& fill) {
  if (!file.isOpen()) file.open();
  file.buffer().clear();
  fill();
  ASSERT_EQ(file.insert(), Level::Benign) << file.prefix();
}

// Runs each lookup on a thread of its own against a test database, while the test drives its
// window. The usual course is to seed rows with add(), start the lookup, wait for its window,
// choose or close, join the run and only then read what the run copied out. The rows from SetUp
// serve the policy and third-party lookups; the others are seeded by their tests.
class LookupTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    krf::SignOn s = krf::signOn();
    ASSERT_TRUE(s.accepted) << s.message;
    krf::installFrameworkServices();
    setModuleName("QT1CV");
    // The two kinds are mixed and the codes out of order, so a list that reads CIRCV, OLQCV has
    // been both filtered by kind and sorted.
    for (auto [code, kind, name] : {std::tuple{"OLQCV", "Politica", "Facturacion mensual"},
                                    {"FCT01", "Documento", "Factura"},
                                    {"CIRCV", "Politica", "Cierre"},
                                    {"FCT02", "Documento", "Nota"}})
      add(Access.PLT, [&] {
        PLT.CODIGO = code;
        PLT.TIPO = kind;
        PLT.DESCRIPCION = name;
      });
    for (auto [id, name] : {std::pair{"800100", "Aseos SA"}, {"900200", "Cafeteria Ltda"}})
      add(Access.PRO, [&] {
        PRO.IDTERCERO = id;
        PRO.NOMBRE = name;
      });
  }
  void TearDown() override {
    // A file is closed as often as it takes for isOpen to turn false, and this comes before the
    // base class ends its own part.
    for (FileManager* f : Access.all())
      while (f->isOpen()) f->close();
    DbTest::TearDown();
  }

  // What a form's lookup sees on its own thread: the answer and the code in the buffer.
  struct Outcome {
    int response = 0;
    std::string code;
  };
  // The response and the code are copied on the lookup's thread, before it ends. `out` is captured
  // by reference, so it must outlive the run and be read only after the join; the other arguments
  // are copied.
  TestDisplay::Run lookUp(void (*lookup)(), int request, std::string (*code)(), Outcome& out) {
    return ui.start([=, &out] {
      GlobalRequest = request;
      lookup();
      out.response = GlobalResponse;
      out.code = code();
    });
  }
  static std::string policy() { return PLT.CODIGO.clip(); }
  static std::string thirdParty() { return PRO.IDTERCERO.clip(); }

  TestDisplay ui;
};

TEST_P(LookupTest, ThePolicyLookupOffersOnlyTheKindAskedForAndAnswersTheChosenEntry) {
  struct Case {
    const char* kind;
    Lines codes;
  };
  for (const Case& c : {Case{"Politica", {"CIRCV", "OLQCV"}}, Case{"Documento", {"FCT01", "FCT02"}}}) {
    SCOPED_TRACE(c.kind);
    // This global decides which kind is listed: with "Politica", two of the four seeded rows
    // remain.
    GLO.TIPOPLT = c.kind;
    Outcome out;
    auto run = lookUp(tpol::BRWPLT, SelectRecord, policy, out);
    auto w = ui.waitWindow("Politicas y Formatos");
    EXPECT_EQ(w.column("?Browse:1", 1), c.codes);
    EXPECT_FALSE(w.hidden("?Select:2"));
    // Rows count from 1 and the vector from 0, so row 2 is codes[1]: OLQCV in the first case,
    // FCT02 in the second.
    w.chooseRow("?Browse:1", 2);
    w.press("?Select:2");
    run.join();
    EXPECT_EQ(out.response, RequestCompleted);
    EXPECT_EQ(out.code, c.codes[1]);
  }
}

TEST_P(LookupTest, TheThirdPartyLookupSelectsByDoubleClickAndAnswersCancelledWhenClosed) {
  Outcome chosen;
  auto run = lookUp(pwlc0::BRWPRO, SelectRecord, thirdParty, chosen);
  auto w = ui.waitWindow("Terceros");
  EXPECT_EQ(w.rows("?Browse:1"), (std::vector<Lines>{{"800100", "Aseos SA"}, {"900200", "Cafeteria Ltda"}}));
  w.doubleClick("?Browse:1", 2);
  run.join();
  EXPECT_EQ(chosen.response, RequestCompleted);
  EXPECT_EQ(chosen.code, "900200");

  Outcome closed;
  auto again = lookUp(pwlc0::BRWPRO, SelectRecord, thirdParty, closed);
  ui.waitWindow("Terceros").press("?Close");
  again.join();
  EXPECT_EQ(closed.response, RequestCancelled);
}

TEST_P(LookupTest, OpenedWithoutTheSelectRequestNothingCanBeChosen) {
  Outcome out;
  auto run = lookUp(pwlc0::BRWPRO, ViewRecord, thirdParty, out);
  auto w = ui.waitWindow("Terceros");
  EXPECT_TRUE(w.hidden("?Select:2"));
  // In a window opened to select, a double click takes the row and ends the lookup. Here the
  // window must stay open, and the answer then comes from the close.
  w.doubleClick("?Browse:1", 1);
  EXPECT_TRUE(w.isOpen());
  w.press("?Close");
  run.join();
  EXPECT_EQ(out.response, RequestCancelled);
}

TEST_P(LookupTest, AUserWithoutTheRightGetsNoWindowAndNoSelection) {
  ASSERT_TRUE(krf::addUser("clerk", "CAJA", false).ok);
  KRF.USUARIO = "clerk";
  Outcome out;
  // KRF.USUARIO makes clerk the current user, and this test grants the group CAJA nothing. No
  // window is expected, so the run can be joined at once without an answer.
  auto run = lookUp(pwlc0::BRWPRO, SelectRecord, thirdParty, out);
  run.join();
  EXPECT_TRUE(ui.windowsOpened().empty());
  EXPECT_NE(out.response, RequestCompleted);
  EXPECT_EQ(out.code, "");
}

// Works in two rounds on the same window. The signed-on user first looks at the procedure with
// Alt+F11 and defines a rule for the group CAJA with Alt+F12; then a user of that group opens the
// lookup and meets the rule.
TEST_P(LookupTest, SecurityKeysShowTheProcedureAndDefineARuleThatHidesSelectForAGroup) {
  GLO.TIPOPLT = "Politica";
  Outcome out;
  auto run = lookUp(tpol::BRWPLT, SelectRecord, policy, out);
  auto w = ui.waitWindow("Politicas y Formatos");
  w.key(KeyCode::AltF11);
  auto info = ui.waitWindow("Informacion del Procedimiento");
  EXPECT_EQ(info.text("?TemaAyuda"), "TPOL_BRWPLT");
  EXPECT_EQ(info.text("?Procedimiento"), "TPOL:BRWPLT");
  EXPECT_EQ(info.text("?Modulo"), "QT1CV");
  info.press("?Close");

  w.key(KeyCode::AltF12);
  auto question = ui.waitMessage();
  EXPECT_EQ(question.lines(), (Lines{"Define Seguridad en QT1CV", " para el Procedimiento :", " ? TPOL:BRWPLT"}));
  question.answer(MessageButton::Yes);
  auto define = ui.waitWindow("Definicion de Seguridad");
  EXPECT_EQ(define.text("?Procedimiento"), "TPOL:BRWPLT");
  EXPECT_EQ(define.column("?Controles", 1), (Lines{"?Select:2", "?Close"}));
  // No control is picked, and the rule falls on ?Select:2, the first one listed. Mode 1 is what
  // hides that button in the second round.
  define.type("?Grupo", "CAJA");
  define.type("?Modo", "1");
  define.press("?OK");
  w.press("?Close");
  run.join();

  ASSERT_TRUE(krf::addUser("clerk", "CAJA", false).ok);
  // Without a right on the procedure the clerk would get no window at all, and the hidden button
  // could not be seen.
  ASSERT_TRUE(krf::grantRights("CAJA", "TPOL:BRWPLT", false, false, false, true).ok);
  KRF.USUARIO = "clerk";
  KRF.GRUPO = "CAJA";
  auto clerk = lookUp(tpol::BRWPLT, SelectRecord, policy, out);
  auto list = ui.waitWindow("Politicas y Formatos");
  EXPECT_TRUE(list.hidden("?Select:2"));
  // With the button hidden a double click must not select either: the window is still there to be
  // closed, and the answer is cancelled.
  list.doubleClick("?Browse:1", 1);
  list.press("?Close");
  clerk.join();
  EXPECT_EQ(out.response, RequestCancelled);
}

// Rows of a code table: each code with a description of its own.
void addCodes(FileManager& file, Field& code, Field& description, const Lines& codes) {
  for (const std::string& c : codes)
    add(file, [&] {
      code = c;
      description = "Descripcion " + c;
    });
}

// One lookup as its caller uses it: the rows it is given, what the caller primes on its own
// thread, the codes the list offers (in order), and what the caller reads once it chose row 2.
struct LookupCase {
  const char* procedure;
  void (*lookup)();
  const char* caption;
  // Runs on the test's thread before the lookup starts. Its rows stay for the cases that follow,
  // because all cases share one database within the test.
  std::function<void()> seed;
  std::function<void()> prime;
  Lines offered;
  std::function<std::string()> chosen;
  std::string expected;
};

std::string pair(const Field& a, const Field& b) { return a.clip() + "/" + b.clip(); }

// The order of the cases matters in one place: BRWHOR_HCP seeds nothing and expects the rows H1
// and H2 that the BRWHOR case before it has inserted. Most seeds insert their codes out of order,
// so that the expected lists also show the sorting.
std::vector<LookupCase> lookupCases() {
  // Nothing is inserted here; the returned function does that when the case is run. The file and
  // fields are global objects and are held by reference, while the list is copied because the
  // parameter is gone by then.
  auto codes = [](FileManager& f, Field& code, Field& description, Lines c) {
    return [&f, &code, &description, c] { addCodes(f, code, description, c); };
  };
  auto clearing = [](Record& r) { return [&r] { r.clear(); }; };
  return {
      {"PWLC0:BRWTRC", pwlc0::BRWTRC, "Estructura de la Compania",
       [] {
         for (auto [company, level] : {std::pair{"01", "Ccosto"}, {"01", "Area"}, {"02", "Depto"}})
           add(Access.TRC, [&] {
             TRC.COMPANIA = company;
             TRC.INDICE = level;
           });
         // Only Ccosto has a label. Choosing it must also bring its DTR row into the buffer, which
         // the expected text checks as its third part.
         add(Access.DTR, [] {
           DTR.INDICE = "Ccosto";
           DTR.ETIQUETA = "Centro de Costo";
         });
       },
       [] {
         TRC.clear();
         TRC.COMPANIA = GLO.CIAUSR.clip();
         // The company limits the list, which leaves out Depto of company 02. The partial level
         // only sets where the list opens: Area is offered although it does not begin with Cc.
         TRC.INDICE = "Cc";
       },
       {"Area", "Ccosto"},
       [] { return TRC.COMPANIA.clip() + "/" + TRC.INDICE.clip() + "/" + DTR.ETIQUETA.clip(); },
       "01/Ccosto/Centro de Costo"},
      {"PWLC0:BRWDTX", pwlc0::BRWDTX, "Codigos de Estructura por Compania",
       [] {
         // One row belongs to another company (300) and one to another level (A1), so only 100 and
         // 200 may be offered.
         for (auto [company, level, code] : {std::tuple{"01", "Ccosto", "200"},
                                             {"01", "Ccosto", "100"},
                                             {"02", "Ccosto", "300"},
                                             {"01", "Area", "A1"}})
           add(Access.DTX, [&] {
             DTX.COMPANIA = company;
             DTX.INDICE = level;
             DTX.CODIGO = code;
             DTX.DESCRIPCION = std::string("Centro ") + code;
           });
       },
       [] {  // the employee forms spell the level in upper case
         DTX.clear();
         DTX.COMPANIA = GLO.CIAUSR.clip();
         DTX.INDICE = "CCOSTO";
         // A code past the last row must not empty the list. Choosing row 2 replaces it with 200.
         DTX.CODIGO = "999";
       },
       {"100", "200"}, [] { return DTX.CODIGO.clip() + "/" + DTX.DESCRIPCION.clip(); }, "200/Centro 200"},
      {"PWLC0:BRWDTS", pwlc0::BRWDTS, "Codigos de Estructura",
       [] {
         for (auto [level, code] : {std::pair{"Depto", "D2"}, {"Depto", "D1"}, {"Area", "A1"}})
           add(Access.DTS, [&] {
             DTS.INDICE = level;
             DTS.CODIGO = code;
           });
       },
       [] {  // the level left blank in the buffer is the one in GLO:INDICE
         GLO.INDICE = "Depto";
         DTS.clear();
       },
       {"D1", "D2"}, [] { return DTS.INDICE.clip() + "/" + DTS.CODIGO.clip(); }, "Depto/D2"},
      {"CO2:SLCCPT", co2::SLCCPT, "Conceptos", codes(Access.CPT, CPT.CONCEPTO, CPT.DESCRIPCION, {"0002", "0001"}),
       clearing(CPT), {"0001", "0002"}, [] { return CPT.CONCEPTO.clip(); }, "0002"},
      {"CO2:BRWAGC", co2::BRWAGC, "Agrupaciones de Conceptos",
       codes(Access.AGC, AGC.AGRUPACION, AGC.DESCRIPCION, {"AG1", "AG2"}), clearing(AGC), {"AG1", "AG2"},
       [] { return AGC.AGRUPACION.clip() + "/" + AGC.DESCRIPCION.clip(); }, "AG2/Descripcion AG2"},
      {"CO2:BRWAGR", co2::BRWAGR, "Agrupaciones de Empleados",
       [] {
         // The list has a row for each AGD code, with the description from AGR, so ZONAS appears
         // twice. Sorted by grouping and then code, the rows are CARGOS/JEFE, ZONAS/NORTE and
         // ZONAS/SUR; row 2 is NORTE.
         addCodes(Access.AGR, AGR.AGRUPACION, AGR.DESCRIPCION, {"ZONAS", "CARGOS"});
         for (auto [grouping, code] : {std::pair{"ZONAS", "NORTE"}, {"CARGOS", "JEFE"}, {"ZONAS", "SUR"}})
           add(Access.AGD, [&] {
             AGD.AGRUPACION = grouping;
             AGD.CODIGO = code;
           });
       },
       [] {
         AGR.clear();
         AGD.clear();
       },
       {"CARGOS", "ZONAS", "ZONAS"},
       [] { return AGR.AGRUPACION.clip() + "/" + AGR.DESCRIPCION.clip() + "/" + AGD.CODIGO.clip(); },
       "ZONAS/Descripcion ZONAS/NORTE"},
      {"CO2:SLCEMP", co2::SLCEMP, "Empleados", codes(Access.EMP, EMP.EMPLEADO, EMP.NOMBRE1, {"1020", "1010"}),
       clearing(EMP), {"1010", "1020"}, [] { return EMP.EMPLEADO.clip() + "/" + EMP.NOMBRE1.clip(); },
       "1020/Descripcion 1020"},
      {"COMUN:BRWMTD", comun::BRWMTD, "Tablas de Codigos",
       [] {
         for (auto [table, code] : {std::pair{"SERVICIOS", "S2"}, {"OTRA", "O1"}, {"SERVICIOS", "S1"}})
           add(Access.MTD, [&] {
             MTD.INDICE = table;
             MTD.CODIGO = code;
           });
       },
       [] {
         GLO.INDICEMTD = "SERVICIOS";
         MTD.clear();
         MTD.INDICE = "SERVICIOS";
         // Sorts after S2 and matches no row, yet both rows of the table must still be offered.
         MTD.CODIGO = "X";
       },
       {"S1", "S2"}, [] { return MTD.INDICE.clip() + "/" + MTD.CODIGO.clip(); }, "SERVICIOS/S2"},
      {"COMUN:BRWOFI", comun::BRWOFI, "Oficios",
       [] {
         // OPERARIO gets 1 and ASEADORA 2, so the expected order, ASEADORA first, is that of the
         // trade and not of this number.
         long consecutive = 0;
         for (const char* trade : {"OPERARIO", "ASEADORA"})
           add(Access.OFI, [&] {
             OFI.CNSOFI = ++consecutive;
             OFI.OFICIO = trade;
             OFI.DESCRIPCION = std::string("Oficio ") + trade;
           });
       },
       clearing(OFI), {"ASEADORA", "OPERARIO"}, [] { return OFI.OFICIO.clip() + "/" + OFI.DESCRIPCION.clip(); },
       "OPERARIO/Oficio OPERARIO"},
      {"COMUN:BRWRSI", comun::BRWRSI, "Relaciones Sindicales",
       codes(Access.RSI, RSI.CODIGO, RSI.DESCRIPCION, {"S", "N"}), clearing(RSI), {"N", "S"},
       [] { return RSI.CODIGO.clip(); }, "S"},
      {"COMUN:BRWREL", comun::BRWREL, "Relaciones Laborales",
       codes(Access.REL, REL.CODIGO, REL.DESCRIPCION, {"T", "F"}), clearing(REL), {"F", "T"},
       [] { return REL.CODIGO.clip(); }, "T"},
      {"COMUN:BRWSEC", comun::BRWSEC, "Secciones", codes(Access.SEC, SEC.CODIGO, SEC.DESCRIPCION, {"S02", "S01"}),
       clearing(SEC), {"S01", "S02"}, [] { return SEC.CODIGO.clip(); }, "S02"},
      {"COMUN:BRWSCI", comun::BRWSCI, "Sucursales", codes(Access.SCI, SCI.CODIGO, SCI.DESCRIPCION, {"MED", "BOG"}),
       clearing(SCI), {"BOG", "MED"}, [] { return SCI.CODIGO.clip(); }, "MED"},
      {"TDOC:BRWCTB", tdoc::BRWCTB, "Contratos de Trabajo",
       codes(Access.CTB, CTB.CODIGO, CTB.DESCRIPCION, {"TF", "TI"}), clearing(CTB), {"TF", "TI"},
       [] { return CTB.CODIGO.clip(); }, "TI"},
      {"CO3:BRWMTR", co3::BRWMTR, "Motivos de Retiro", codes(Access.MTR, MTR.CODIGO, MTR.DESCRIPCION, {"02", "01"}),
       clearing(MTR), {"01", "02"}, [] { return MTR.CODIGO.clip(); }, "02"},
      {"CO3:BRWHOR", co3::BRWHOR, "Horarios", codes(Access.HOR, HOR.CODIGO, HOR.DESCRIPCION, {"H2", "H1"}),
       clearing(HOR), {"H1", "H2"}, [] { return HOR.CODIGO.clip(); }, "H2"},
      {"CO3:BRWHOR_HCP", co3::BRWHOR_HCP, "Horarios de Contratacion", [] {}, clearing(HOR), {"H1", "H2"},
       [] { return HOR.CODIGO.clip(); }, "H2"},
      {"CO3:BRWTUR", co3::BRWTUR, "Turnos", codes(Access.TUR, TUR.CODIGO, TUR.DESCRIPCION, {"T2", "T1"}),
       clearing(TUR), {"T1", "T2"}, [] { return TUR.CODIGO.clip(); }, "T2"},
      {"NOM:SLCNOM", nom::SLCNOM, "Nominas",
       [] {
         // Both rows show 01 in the first column, so the offered list cannot tell them apart. The
         // order shows in the chosen row: class 02 was inserted first but is row 2, giving 0102.
         for (auto [type, kind] : {std::pair{"01", "02"}, {"01", "01"}})
           add(Access.NOM, [&] {
             NOM.TIPO = type;
             NOM.CLASE = kind;
           });
       },
       clearing(NOM), {"01", "01"}, [] { return NOM.TIPO.clip() + NOM.CLASE.clip(); }, "0102"},
      {"NOM:BRWTNM", nom::BRWTNM, "Tipos de Nomina", codes(Access.TNM, TNM.TIPO, TNM.DESCRIPCION, {"Q", "M"}),
       clearing(TNM), {"M", "Q"}, [] { return TNM.TIPO.clip(); }, "Q"},
      {"NOM:BRWCNM", nom::BRWCNM, "Clases de Nomina", codes(Access.CNM, CNM.CODIGO, CNM.DESCRIPCION, {"02", "01"}),
       clearing(CNM), {"01", "02"}, [] { return CNM.CODIGO.clip(); }, "02"},
      {"NOM:BRWTVA", nom::BRWTVA, "Clases de Vacacion", codes(Access.TVA, TVA.CODIGO, TVA.DESCRIPCION, {"VD", "VC"}),
       clearing(TVA), {"VC", "VD"}, [] { return TVA.CODIGO.clip(); }, "VD"},
      {"PWLC2:BRWBCO", pwlc2::BRWBCO, "Bancos y Sucursales",
       [] {
         // Sorted by bank and then branch the rows are 0105, 0701 and 0702, so row 2 is 0701.
         for (auto [bank, branch] : {std::pair{"07", "02"}, {"07", "01"}, {"01", "05"}})
           add(Access.BCU, [&] {
             BCU.BANCO = bank;
             BCU.SUCURSAL = branch;
           });
       },
       clearing(BCU), {"01", "07", "07"}, [] { return BCU.BANCO.clip() + BCU.SUCURSAL.clip(); }, "0701"},
      {"QTCO3:BRWTCOT", qtco3::BRWTCOT, "Tipos de Cotizante",
       codes(Access.TCOT, TCOT.CODIGO, TCOT.DESCRIPCION, {"12", "01"}), clearing(TCOT), {"01", "12"},
       [] { return TCOT.CODIGO.clip(); }, "12"},
  };
}

TEST_P(LookupTest, EachSiblingLookupOffersItsRowsAndLeavesTheChosenOneWhereItsCallerReadsIt) {
  for (const LookupCase& c : lookupCases()) {
    SCOPED_TRACE(c.procedure);
    c.seed();
    std::string chosen;
    int response = 0;
    auto run = ui.start([&] {
      // Priming comes before the request is set and on the same thread as the call, as a form
      // would do it. The result is read there too, before the thread ends.
      c.prime();
      GlobalRequest = SelectRecord;
      c.lookup();
      response = GlobalResponse;
      chosen = c.chosen();
    });
    auto w = ui.waitWindow(c.caption);
    EXPECT_EQ(w.column("?Browse:1", 1), c.offered);
    // The information window opens over the lookup and must be closed before a row is chosen. It
    // ties the window to the procedure named in the case, which the caption alone does not.
    w.key(KeyCode::AltF11);
    auto info = ui.waitWindow("Informacion del Procedimiento");
    EXPECT_EQ(info.text("?Procedimiento"), c.procedure);
    info.press("?Close");
    // Row 2 is used throughout, so a lookup that always answered its first row would fail.
    w.chooseRow("?Browse:1", 2);
    w.press("?Select:2");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(chosen, c.expected);
  }
}

TEST_P(LookupTest, ACancelledLookupGivesBackTheBufferAsTheCallerPrimedIt) {
  addCodes(Access.DTS, DTS.CODIGO, DTS.DESCRIPCION, {"D1", "D2"});  // level blank
  std::string left;
  int response = 0;
  auto run = ui.start([&] {
    // With the level blank both here and in the buffer, the list holds the rows whose own level is
    // blank, which are the two just added.
    GLO.INDICE = "";
    DTS.clear();
    DTS.CODIGO = "D9";
    GlobalRequest = SelectRecord;
    pwlc0::BRWDTS();
    response = GlobalResponse;
    left = DTS.INDICE.clip() + "/" + DTS.CODIGO.clip() + "/" + DTS.DESCRIPCION.clip();
  });
  auto w = ui.waitWindow("Codigos de Estructura");
  ASSERT_EQ(w.column("?Browse:1", 1), (Lines{"D1", "D2"}));
  // The highlight moves to D2 before closing, so a row left behind in the buffer would show up in
  // the check below.
  w.chooseRow("?Browse:1", 2);
  w.press("?Close");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
  // The three parts are a blank level, the primed code D9, which no row has, and a blank
  // description.
  EXPECT_EQ(left, "/D9/");
}

TEST_P(LookupTest, ALookupOpensAtTheCodeTheCallerTypedOrTheNextOne) {
  addCodes(Access.TUR, TUR.CODIGO, TUR.DESCRIPCION, {"T1", "T2", "T3", "T4"});
  // T25 is not in the table and falls between T2 and T3, so the list opens at T3. A blank code
  // opens it at the first row, T1.
  for (auto [typed, highlighted] : {std::pair{"T2", "T2"}, {"T25", "T3"}, {"", "T1"}}) {
    SCOPED_TRACE(typed);
    std::string chosen;
    // `typed` is a structured binding, which C++17 does not let a lambda capture by reference, so
    // the capture makes a string of its own.
    auto run = ui.start([&, typed = std::string(typed)] {
      TUR.clear();
      TUR.CODIGO = typed;
      GlobalRequest = SelectRecord;
      co3::BRWTUR();
      chosen = TUR.CODIGO.clip();
    });
    auto w = ui.waitWindow("Turnos");
    // No row is chosen first: Select takes the highlighted one, which shows where the list opened.
    w.press("?Select:2");
    run.join();
    EXPECT_EQ(chosen, highlighted);
  }

  // The employee-grouping list opens at the grouping its caller typed.
  addCodes(Access.AGR, AGR.AGRUPACION, AGR.DESCRIPCION, {"CARGOS", "ZONAS"});
  for (auto [grouping, code] : {std::pair{"CARGOS", "JEFE"}, {"ZONAS", "NORTE"}, {"ZONAS", "SUR"}})
    add(Access.AGD, [&] {
      AGD.AGRUPACION = grouping;
      AGD.CODIGO = code;
    });
  std::string chosen;
  auto run = ui.start([&] {
    AGR.clear();
    AGR.AGRUPACION = "ZONAS";
    GlobalRequest = SelectRecord;
    co2::BRWAGR();
    chosen = pair(AGR.AGRUPACION, AGD.CODIGO);
  });
  // The first ZONAS row is NORTE, the second in the whole list, so opening at the top would give
  // CARGOS/JEFE.
  ui.waitWindow("Agrupaciones de Empleados").press("?Select:2");
  run.join();
  EXPECT_EQ(chosen, "ZONAS/NORTE");
}

// TEST_P only defines the tests; they run through an instantiation such as this one.
QT1CV_INSTANTIATE_DB_SUITE(LookupTest);

}  // namespace
}  // namespace qt1cv
