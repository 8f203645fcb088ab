// The sibling modules' lookup windows as a form's user meets them: called to select they offer
// their rows and leave the chosen one in the record buffer; closed they answer cancelled; they
// check the user's rights and carry the security keys of every window.
#include "platform/siblings/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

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

class LookupTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    krf::SignOn s = krf::signOn();
    ASSERT_TRUE(s.accepted) << s.message;
    krf::installFrameworkServices();
    setModuleName("QT1CV");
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
    for (FileManager* f : {&Access.PLT, &Access.PRO})
      while (f->isOpen()) f->close();
    DbTest::TearDown();
  }
  static void add(FileManager& file, const std::function<void()>& fill) {
    if (!file.isOpen()) file.open();
    file.buffer().clear();
    fill();
    ASSERT_EQ(file.insert(), Level::Benign);
  }

  // What a form's lookup sees on its own thread: the answer and the code in the buffer.
  struct Outcome {
    int response = 0;
    std::string code;
  };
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
    GLO.TIPOPLT = c.kind;
    Outcome out;
    auto run = lookUp(tpol::BRWPLT, SelectRecord, policy, out);
    auto w = ui.waitWindow("Politicas y Formatos");
    EXPECT_EQ(w.column("?Browse:1", 1), c.codes);
    EXPECT_FALSE(w.hidden("?Select:2"));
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
  auto run = lookUp(pwlc0::BRWPRO, SelectRecord, thirdParty, out);
  run.join();
  EXPECT_TRUE(ui.windowsOpened().empty());
  EXPECT_NE(out.response, RequestCompleted);
  EXPECT_EQ(out.code, "");
}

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
  define.type("?Grupo", "CAJA");
  define.type("?Modo", "1");
  define.press("?OK");
  w.press("?Close");
  run.join();

  ASSERT_TRUE(krf::addUser("clerk", "CAJA", false).ok);
  ASSERT_TRUE(krf::grantRights("CAJA", "TPOL:BRWPLT", false, false, false, true).ok);
  KRF.USUARIO = "clerk";
  KRF.GRUPO = "CAJA";
  auto clerk = lookUp(tpol::BRWPLT, SelectRecord, policy, out);
  auto list = ui.waitWindow("Politicas y Formatos");
  EXPECT_TRUE(list.hidden("?Select:2"));
  list.doubleClick("?Browse:1", 1);
  list.press("?Close");
  clerk.join();
  EXPECT_EQ(out.response, RequestCancelled);
}

QT1CV_INSTANTIATE_DB_SUITE(LookupTest);

}  // namespace
}  // namespace qt1cv
