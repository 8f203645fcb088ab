// An agreement's article, service and trade lines as a clerk keeps them: the article check with
// its warehouse and description, the concept checked against the line's own agreement, a line
// refused without an agreement, a service code too long for the line, and a hidden trade.
#include <gtest/gtest.h>

#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// openWindows() is compared with these titles as whole strings, so each must stay exactly as its
// window shows it, spelling and double spaces included.
const char* kArticleForm = "Registro de Articulos Por Convenio";
const char* kServiceForm = "Registro de Sevicios Por Convenio";
const char* kTradeForm = "Registro de Oficios Por Convenio";
const char* kArticles = "Precios Por  Articulo";
const char* kTrades = "Consulta de Oficios";

// Fixture for the line forms and browses. SetUp leaves two agreements with one concept each and
// three articles, of which one passes both the company and the warehouse check. The tests start a
// procedure through form(), drive its windows by title, and join the run before they read response
// or the files.
class LinesTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // Starts blank because the first test watches the article form turn a blank warehouse into
    // "01".
    GLO.BODEGA = "";
    // The files are opened before the rows below are added to them.
    for (FileManager* f : {&Access.CNV, &Access.CPTV, &Access.ART, &Access.CNVA, &Access.CNVS, &Access.CNVO,
                           &Access.MTD, &Access.OFI})
      f->open();
    for (const char* code : {"A-1", "B-2"}) {
      addRow(Access.CNV, [&] {
        CNV.CONVENIO = code;
        CNV.DESCRIPCION = std::string("Convenio ") + code;
      });
    }
    // Concept 0001 exists under A-1 alone and 0002 under B-2 alone, so which of them a form
    // accepts tells which agreement it checked against.
    agreementConcept("A-1", "0001");
    agreementConcept("B-2", "0002");
    // ESC-01 matches company 01 and warehouse 01. TRAP-9 differs in the warehouse alone and BAL-5
    // in the company alone, so each half of the article check has its own failing code.
    article("01", "01", "ESC-01", "Escoba de cerda");
    article("01", "02", "TRAP-9", "Trapero otra bodega");
    article("02", "01", "BAL-5", "Balde de otra compania");
  }
  static void agreementConcept(const char* agreement, const char* code) {
    addRow(Access.CPTV, [&] {
      CPTV.CONVENIO = agreement;
      CPTV.CONCEPTO = code;
    });
  }
  static void article(const char* company, const char* warehouse, const char* code, const char* description) {
    addRow(Access.ART, [&] {
      ART.COMPANIA = company;
      ART.BODEGA = warehouse;
      ART.ARTICULO = code;
      ART.DESCRIPCION = description;
    });
  }
  static void trade(long number, const char* code, const char* description) {
    addRow(Access.OFI, [&] {
      OFI.CNSOFI = number;
      OFI.OFICIO = code;
      OFI.DESCRIPCION = description;
    });
  }
  // The trade is hidden for the group that KRF.GRUPO holds at the moment of the call.
  static void hideTrade(const char* code) { hideRowFrom(KRF.GRUPO.clip(), kTradeRows, code); }
  // A form run as its browse runs it: `agreement` in CNV, and for change the stored line.
  TestDisplay::Run form(void (*procedure)(), int request, const std::string& agreement,
                        std::function<void()> line = {}) {
    // The run is still going when form() returns, since the caller then works its windows. The
    // arguments are therefore captured by value, so they stay valid whenever the setup step is
    // executed.
    return runRequest(
        request,
        [agreement, line] {
          Access.CNV.open();
          CNV.clear();
          CNV.CONVENIO = agreement;
          // The result is left unchecked on purpose of use: the refusal test passes a blank
          // agreement, for which SetUp adds no row.
          Access.CNV.tryFetch(CNV.CNVLLAVE);
          // Runs last, after CNV is loaded, so a change test can put a stored line in its own
          // buffer. An insert passes no function, and calling an empty std::function would throw.
          if (line) line();
        },
        procedure);
  }
  // Looks the line up by its full key and, when found, leaves the row in CNVA. Callers use it both
  // as a check and to load the buffer, so whatever CNVA held before the call is lost.
  static bool storedArticle(const char* agreement, const char* code) {
    CNVA.clear();
    CNVA.CONVENIO = agreement;
    CNVA.ARTICULO = code;
    return Access.CNVA.tryFetch(CNVA.CNVALLAVE) == Level::Benign;
  }
};

// Follows one article line from typing to the stored row. The form has to supply the agreement,
// the warehouse and the first description by itself, while text typed by the clerk has to survive.
TEST_P(LinesTest, AnArticleOfTheWarehouseFillsABlankDescriptionAndTheLineBelongsToTheAgreement) {
  auto run = form(frmCNVA, InsertRecord, "A-1");
  auto f = ui.waitWindow(kArticleForm);
  EXPECT_EQ(f.state().help, "Qt1cv:frmCNV");
  EXPECT_EQ(f.text("?CNVA:CONVENIO"), "A-1");
  f.type("?CNVA:ARTICULO", "ESC-01");
  EXPECT_EQ(GLO.BODEGA.clip(), "01") << "a blank warehouse becomes '01'";
  EXPECT_EQ(f.text("?CNVA:DESCRIPCION"), "Escoba de cerda");
  f.type("?CNVA:DESCRIPCION", "Escoba grande");
  // The same valid code is entered again over a description that is no longer blank. If the form
  // filled it every time, "Escoba de cerda" would come back here.
  f.type("?CNVA:ARTICULO", "ESC-01");
  EXPECT_EQ(f.text("?CNVA:DESCRIPCION"), "Escoba grande") << "a typed description is kept";
  // The first four characters, "0001", match A-1's concept, so no lookup opens, yet the whole text
  // "0001-ASEO" is what gets stored.
  f.type("?CNVA:CPTCONVENIO", "0001-ASEO");
  EXPECT_EQ(ui.openWindows(), Lines{kArticleForm}) << "validated on its first four characters";
  f.type("?CNVA:TARIFA", "1500.25");
  f.press("?OK");
  // The procedure must have ended before response and the stored row are read.
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // An ASSERT, because the checks after it read the CNVA buffer that this call fills.
  ASSERT_TRUE(storedArticle("A-1", "ESC-01"));
  EXPECT_EQ(CNVA.DESCRIPCION.clip(), "Escoba grande");
  EXPECT_EQ(CNVA.CPTCONVENIO.clip(), "0001-ASEO");
  EXPECT_EQ(GLO.BODEGA.clip(), "01");
}

// Covers both ways out of the lookup for a refused code: closing it leaves the clerk on the
// article with no description, and choosing a row replaces the code and fills the description.
TEST_P(LinesTest, AnArticleOfAnotherWarehouseOrCompanyOpensTheArticleLookup) {
  for (const char* code : {"TRAP-9", "BAL-5"}) {
    SCOPED_TRACE(code);
    auto run = form(frmCNVA, InsertRecord, "A-1");
    auto f = ui.waitWindow(kArticleForm);
    f.type("?CNVA:ARTICULO", code);
    auto lookup = ui.waitWindow(kArticles);
    // The list is narrowed to the same company and warehouse as the check, which leaves one of the
    // three articles.
    EXPECT_EQ(lookup.column("?Browse:1", 2), Lines{"ESC-01"});
    closeLookup(kArticles, kArticleForm);
    EXPECT_EQ(f.focus(), "?CNVA:ARTICULO");
    EXPECT_EQ(f.text("?CNVA:DESCRIPCION"), "");
    // Typing the refused code again opens the lookup a second time, now to choose its first row.
    f.type("?CNVA:ARTICULO", code);
    chooseInLookup(kArticles, 1, kArticleForm);
    EXPECT_EQ(f.text("?CNVA:ARTICULO"), "ESC-01");
    EXPECT_EQ(f.text("?CNVA:DESCRIPCION"), "Escoba de cerda");
    // Cancelled so the second code starts from the same files as the first.
    f.press("?Cancel");
    run.join();
  }
}

// Sets the two buffers at odds: CNV holds A-1 while the line being changed is B-2's. A check that
// used CNV would accept 0001 and refuse 0002, the reverse of what is expected here.
TEST_P(LinesTest, TheConceptIsCheckedAgainstTheLinesOwnAgreementNotTheOneInTheBuffer) {
  ASSERT_TRUE(!storedArticle("B-2", "ESC-01"));
  addRow(Access.CNVA, [&] {
    CNVA.CONVENIO = "B-2";
    CNVA.ARTICULO = "ESC-01";
    CNVA.CPTCONVENIO = "0002";
  });
  // The browse lists every agreement's lines: a line of B-2 changed while CNV holds A-1.
  auto run = form(frmCNVA, ChangeRecord, "A-1", [] {
    // Loads B-2's line into CNVA. storedArticle() leaves CNV alone, so CNV still holds A-1 when
    // the form starts.
    Access.CNVA.open();
    storedArticle("B-2", "ESC-01");
  });
  auto f = ui.waitWindow(kArticleForm);
  f.type("?CNVA:CPTCONVENIO", "0002");
  EXPECT_EQ(ui.openWindows(), Lines{kArticleForm}) << "B-2's concept is B-2 line's concept";
  f.type("?CNVA:CPTCONVENIO", "0001");
  auto concepts = ui.waitWindow("Conceptos por Convenios");
  EXPECT_EQ(concepts.column("?Browse:1", 1), Lines{"0002"}) << "the lookup lists the line's agreement's concepts";
  closeLookup("Conceptos por Convenios", kArticleForm);
  EXPECT_EQ(f.focus(), "?CNVA:CPTCONVENIO") << "A-1's concept is refused for a line of B-2";
  // The refused 0001 is replaced before OK, so the line is saved with a concept of its own
  // agreement.
  f.type("?CNVA:CPTCONVENIO", "0002");
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedArticle("B-2", "ESC-01"));
  EXPECT_EQ(CNVA.CPTCONVENIO.clip(), "0002");
}

// The three line forms share this rule, so one loop runs them all with a blank CNV.CONVENIO. Each
// shows the message in place of its form and ends as cancelled.
TEST_P(LinesTest, ALineInsertedWithNoAgreementInTheBufferIsRefused) {
  for (auto procedure : {frmCNVA, frmCNVS, frmCNVO}) {
    auto run = form(procedure, InsertRecord, "");
    auto refused = ui.waitMessage();
    EXPECT_EQ(refused.text(), "Debe Indicar EL CONVENIO  ");
    EXPECT_EQ(refused.icon(), Icon::Stop);
    refused.answer(refused.buttons().front());
    run.join();
    EXPECT_EQ(response, RequestCancelled);
  }
  // Record counts are not negative, so a sum of 0 means that none of the three files received a
  // line.
  EXPECT_EQ(Access.CNVA.records() + Access.CNVS.records() + Access.CNVO.records(), 0);
}

// LIMP-GENERAL has 12 characters and is accepted; VIGILANCIA-NOCTURNA1 has 20 and is refused. The
// long code is reached through the lookup, which shows that a chosen row is held to the length as
// well.
TEST_P(LinesTest, AServiceCodeTooLongForTheLineIsNotStoredCut) {
  for (auto [code, description] : {std::pair{"LIMP-GENERAL", "Limpieza"}, {"VIGILANCIA-NOCTURNA1", "Noche"}}) {
    addRow(Access.MTD, [&] {
      MTD.INDICE = "CNV:SERVICIO";  // the services table when the variable has no value
      MTD.CODIGO = code;
      MTD.DESCRIPCION = description;
    });
  }
  auto run = form(frmCNVS, InsertRecord, "A-1");
  auto f = ui.waitWindow(kServiceForm);
  f.type("?CNVS:SERVICIO", "LIMP-GENERAL");
  EXPECT_EQ(ui.openWindows(), Lines{kServiceForm});
  EXPECT_EQ(f.text("?CNVS:DESCRIPCION"), "") << "the description is never taken from the code";
  // This code is not in the table, so typing it opens the lookup.
  f.type("?CNVS:SERVICIO", "NO-EXISTE");
  auto codes = ui.waitWindow("Tablas de Codigos");
  // Row 2 is the long code, as LIMP-GENERAL sorts before it.
  codes.chooseRow("?Browse:1", 2);
  codes.press("?Select:2");
  auto tooLong = ui.waitMessage();
  EXPECT_NE(tooLong.text().find("VIGILANCIA-NOCTURNA1"), std::string::npos) << tooLong.text();
  tooLong.answer(tooLong.buttons().front());
  ui.waitWindow(kServiceForm);
  // The field keeps what was typed before the lookup: neither the long code nor its first
  // characters are put in it.
  EXPECT_EQ(f.text("?CNVS:SERVICIO"), "NO-EXISTE");
  EXPECT_EQ(f.focus(), "?CNVS:SERVICIO");
  f.press("?Cancel");
  run.join();
}

// VIG is in the trades file but hidden from the user's group, and the form treats it like an
// unknown code. ASE, visible to the group, then gives the line its description.
TEST_P(LinesTest, AHiddenTradeCountsAsMissingAndANewTradeLineBelongsToTheAgreement) {
  trade(1, "ASE", "Aseador");
  trade(2, "VIG", "Vigilante");
  hideTrade("VIG");
  auto run = form(frmCNVO, InsertRecord, "A-1");
  auto f = ui.waitWindow(kTradeForm);
  EXPECT_EQ(f.text("?CNVO:CONVENIO"), "A-1");
  f.type("?CNVO:OFICIO", "VIG");
  auto trades = ui.waitWindow(kTrades);
  EXPECT_EQ(trades.column("?Browse:1", 1), Lines{"ASE"}) << "the hidden trade is not listed";
  closeLookup(kTrades, kTradeForm);
  EXPECT_EQ(f.focus(), "?CNVO:OFICIO");
  EXPECT_EQ(f.text("?CNVO:DESCRIPCION"), "") << "the hidden trade's description is not copied";
  f.type("?CNVO:OFICIO", "ASE");
  EXPECT_EQ(f.text("?CNVO:DESCRIPCION"), "Aseador");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // Cleared first so that the key holds nothing left over from the form, and the fetch finds the
  // row by these two values.
  CNVO.clear();
  CNVO.CONVENIO = "A-1";
  CNVO.OFICIO = "ASE";
  EXPECT_EQ(Access.CNVO.tryFetch(CNVO.CNVOLLAVE), Level::Benign);
}

// CNV holds A-1, yet the article list shows B-2's line too: the agreement above the list is shown
// without narrowing it.
TEST_P(LinesTest, TheBrowsesListEveryAgreementsLinesUnderTheAgreementShown) {
  // B-2 is added first, so finding A-1 on top shows that the list follows the key and not the
  // order of insertion.
  for (auto [agreement, code] : {std::pair{"B-2", "ESC-01"}, {"A-1", "ESC-01"}}) {
    addRow(Access.CNVA, [&] {
      CNVA.CONVENIO = agreement;
      CNVA.ARTICULO = code;
      CNVA.TARIFA = 10.5;
    });
  }
  auto run = form(BrwCNVA, 0, "A-1");
  auto w = ui.waitWindow("Articulos Para el Convenio");
  EXPECT_EQ(w.text("?Tab:1"), "Por Cotizacion");
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "A-1");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A-1", "B-2"}));
  EXPECT_EQ(w.headers("?Browse:1"),
            (Lines{"Convenio", "Articulo", "Descripción", "Cupo", "Periodicidad", "Tarifa", "Concepto", "Iva"}));
  w.press("?Close");
  // Each browse is closed and joined before the next one starts, so one run at a time works on the
  // shared buffers and windows.
  run.join();
  auto services = form(BrwCNVS, 0, "A-1");
  auto s = ui.waitWindow("Sevicios Por Convenio");
  // Here Concepto comes before Tarifa, the reverse of the article list.
  EXPECT_EQ(s.headers("?Browse:1"),
            (Lines{"Convenio", "Servicio", "Descripción", "Cupo", "Periodicidad", "Concepto", "Tarifa", "Iva"}));
  s.press("?Close");
  services.join();
  auto trades = form(BrwCNVO, 0, "A-1");
  auto t = ui.waitWindow("Oficios Por Convenio");
  EXPECT_EQ(t.state().find("?Browse:1")->status, "Consultando Clases de Día");
  t.press("?Close");
  trades.join();
}

// GoogleTest runs TEST_P cases only for an instantiated suite, so a new parameterized fixture
// needs such a line too.
QT1CV_INSTANTIATE_DB_SUITE(LinesTest);

}  // namespace
}  // namespace qt1cv
