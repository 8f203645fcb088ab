// The two concept forms as clerks meet them: what a concept chosen on insert brings from the
// master, the billing policy kept to five characters, the policy kind each twin leaves, the
// agreement lookup's flag (also with two forms at once), and a concept with variables that may
// not move to another key.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// This is the title on an insert. The same forms show other titles when changing or viewing, so
// those tests wait for "Changing a CPTV Record" or "View Record".
const char* kForm = "Registro de Conceptos por Convenios";
const char* kConcepts = "Conceptos";
const char* kPolicies = "Politicas y Formatos";
const char* kAgreements = "Convenios de Facturacion";

// The row of a list whose first column shows `text` (0 when none).
int rowWith(const WindowDriver& w, const std::string& text) {
  // Rows count from 1, as chooseRow expects, so a match at index 0 returns 1 and 0 is left to mean
  // "not found". With duplicates the first one wins.
  auto first = w.column("?Browse:1", 1);
  for (std::size_t i = 0; i < first.size(); ++i)
    if (first[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

class FrmCptvTest : public ConceptsTest {
 protected:
  // One of the twins with `request`, on C001's concept `code` (blank: none), the CNV buffer on C001.
  TestDisplay::Run open(void (*form)(), int request, const std::string& code = {}) {
    // Clearing CPTV before setting the agreement keeps fields of an earlier record out of the
    // form. With a blank code the buffer holds just C001, ready for an insert; with a code,
    // storedConcept loads the row to be changed or viewed.
    return runRequest(
        request,
        [code] {
          positionAgreement("C001");
          CPTV.clear();
          CPTV.CONVENIO = "C001";
          if (!code.empty()) storedConcept("C001", code);
        },
        form);
  }
  // What the caption says when the form shows.
  std::string caption(void (*form)(), int request) {
    // The row 0100 is loaded for any request, since changing and viewing need an existing record.
    // The caption is copied before Cancel closes the window it comes from.
    auto run = open(form, request, "0100");
    auto f = ui.waitWindow(request == ViewRecord ? "View Record" : request == ChangeRecord ? "Changing a CPTV Record" : kForm);
    std::string c = f.caption();
    f.press("?Cancel");
    run.join();
    return c;
  }
};

TEST_P(FrmCptvTest, EachTwinShowsItsOwnFieldsAndCaptionByRequest) {
  auto run = open(FrmCPTVg, InsertRecord);
  auto g = ui.waitWindow(kForm);
  EXPECT_TRUE(g.has("?CPTV:CONVENIO"));
  EXPECT_EQ(g.prompt("?CPTV:IMPUTACIONCXC"), "Imputacion CxC :");
  EXPECT_TRUE(g.hidden("?CPTV:POLCONTABLE"));
  EXPECT_TRUE(g.hidden("?CallLookup:3"));
  g.press("?Cancel");
  run.join();
  // The first form has been joined by now. Both twins carry the same title on an insert, so with
  // the two open at once the wait by title could return either.
  auto again = open(FrmCPTV, InsertRecord);
  auto f = ui.waitWindow(kForm);
  // This twin has no agreement field of its own and shows the name from the CNV buffer, which
  // open() left on C001.
  EXPECT_FALSE(f.has("?CPTV:CONVENIO"));
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(f.prompt("?CPTV:IMPUTACIONCXC"), "Imputacion :");
  EXPECT_EQ(f.prompt("?CPTV:DISTRIBUYE"), "Distribuye");
  f.press("?Cancel");
  again.join();
  EXPECT_EQ(caption(FrmCPTV, ChangeRecord), "Changing a CPTV Record");
  EXPECT_EQ(caption(FrmCPTVg, ViewRecord), "View Record");
}

TEST_P(FrmCptvTest, AConceptChosenOnInsertFillsFromTheMasterAsEachTwinDoes) {
  // Each case types a policy and an own code, then chooses a concept; `policy` and `ownCode` are
  // what must be stored afterwards. Description and priority come from the master in both twins,
  // so they are looked up by concept instead of being repeated here.
  struct Case {
    void (*form)();
    const char* concept4;
    const char* typedPolicy;
    const char* policy;  // stored
    const char* ownCode;
  };
  // FrmCPTVg replaces the typed policy and keeps the own code: with 0100, FCT02 becomes FCT01 and
  // X1 stays. FrmCPTV does the reverse, taking the master's policy only for a blank one: with
  // 0300, a typed FCT01 stays, a blank becomes FCT02, and the code X1 becomes 0300 both times.
  const std::vector<Case> cases{
      {FrmCPTVg, "0100", "FCT02", "FCT01", "X1"},   // the master's policy, always
      {FrmCPTVg, "0400", "FCT02", "", "X1"},        // a blank master policy blanks it
      {FrmCPTV, "0400", "FCT02", "FCT02", "0400"},  // kept; the agreement's code from the master
      {FrmCPTV, "0300", "FCT01", "FCT01", "0300"},
      {FrmCPTV, "0300", "", "FCT02", "0300"},
  };
  const std::map<std::string, std::pair<std::string, long>> master{
      {"0100", {"Salario Basico", 7}}, {"0300", {"Recargo Nocturno", 11}}, {"0400", {"Dominicales", 13}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.concept4) + (c.form == FrmCPTV ? " FrmCPTV" : " FrmCPTVg"));
    auto run = open(c.form, InsertRecord);
    auto f = ui.waitWindow(kForm);
    // C001 already has concept 0100, so inserting it there would repeat a key. The twin that lets
    // the agreement be typed therefore works on C003.
    if (c.form == FrmCPTVg) f.type("?CPTV:CONVENIO", "C003");
    // Own code and policy are typed before the concept because choosing the concept triggers the
    // fill. Typed afterwards, they would simply overwrite what it brought, and the case would
    // prove nothing.
    f.type("?CPTV:CPTCNV", "X1");
    f.type("?CPTV:POL_FCT", c.typedPolicy);
    f.type("?CPTV:CONCEPTO", c.concept4);
    f.press("?OK");
    run.join();
    ASSERT_EQ(response, RequestCompleted);
    std::string agreement = c.form == FrmCPTVg ? "C003" : "C001";
    ASSERT_TRUE(storedConcept(agreement, c.concept4));
    EXPECT_EQ(CPTV.DESCRIPCION.clip(), master.at(c.concept4).first);
    EXPECT_EQ(CPTV.PRIORIDAD.lng(), master.at(c.concept4).second);
    EXPECT_EQ(CPTV.POL_FCT.clip(), c.policy);
    EXPECT_EQ(CPTV.CPTCNV.clip(), c.ownCode);
    // This removes the row storedConcept has just loaded. The last two cases both insert 0300 in
    // C001, and the second would meet a duplicate key if the first row stayed.
    Access.CPTV.remove();
  }
}

TEST_P(FrmCptvTest, ABlankOrCancelledConceptLookupFillsNothing) {
  auto run = open(FrmCPTV, InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CPTV:CONCEPTO", "0100");  // the thread's concept buffer now holds 0100
  f.type("?CPTV:DESCRIPCION", "Mi descripcion");
  // A fill made from the leftover buffer would bring back "Salario Basico" here. The typed
  // description has to survive a blank concept and, below, a lookup closed without a choice.
  f.type("?CPTV:CONCEPTO", "");
  EXPECT_EQ(f.text("?CPTV:DESCRIPCION"), "Mi descripcion");
  f.press("?CallLookup:2");
  closeLookup(kConcepts, kForm);
  EXPECT_EQ(f.text("?CPTV:DESCRIPCION"), "Mi descripcion");
  f.press("?CallLookup:2");
  chooseInLookup(kConcepts, 2, kForm);
  EXPECT_EQ(f.text("?CPTV:CONCEPTO"), "0200");
  EXPECT_EQ(f.text("?CPTV:DESCRIPCION"), "Horas Extras");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmCptvTest, AChosenBillingPolicyKeepsFiveCharactersAndEachTwinLeavesItsPolicyKind) {
  for (void (*form)() : {FrmCPTVg, FrmCPTV}) {
    // A value neither form sets is put in on every pass, so what is read later comes from the form
    // under test and not from the previous twin.
    GLO.TIPOPLT = "Documento";
    auto run = open(form, ChangeRecord, "0200");
    auto f = ui.waitWindow("Changing a CPTV Record");
    f.press("?CallLookup");
    auto list = ui.waitWindow(kPolicies);
    EXPECT_EQ(GLO.TIPOPLT.clip(), "Politica");
    // The row must exist before it is chosen, as rowWith returns 0 for a missing one. The message
    // prints the whole list to show what was there instead.
    ASSERT_GT(rowWith(list, "POLLARGO"), 0) << testing::PrintToString(list.rows("?Browse:1"));
    ASSERT_FALSE(list.hidden("?Select:2"));
    list.chooseRow("?Browse:1", rowWith(list, "POLLARGO"));
    list.press("?Select:2");
    ui.waitWindow("Changing a CPTV Record");
    EXPECT_EQ(f.text("?CPTV:POL_FCT"), "POLLA");
    EXPECT_EQ(GLO.TIPOPLT.clip(), form == FrmCPTVg ? "Politica" : "");
    // The five characters kept are no policy of their own: saving checks them and asks again.
    f.press("?OK");
    closeLookup(kPolicies, "Changing a CPTV Record");
    EXPECT_EQ(f.focus(), "?CPTV:POL_FCT");
    f.press("?Cancel");
    run.join();
  }
}

// Another clerk saves the concept while the form is open: refused once, then both kept.
TEST_P(FrmCptvTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  auto run = open(FrmCPTV, ChangeRecord, "0200");
  auto f = ui.waitWindow("Changing a CPTV Record");
  f.type("?CPTV:DESCRIPCION", "Descripcion de A");
  // The other user changes a field this clerk leaves alone. The first save is refused; the second
  // must then store the typed description together with the 77, not the priority the form had read
  // when it opened.
  runAsOtherUser("UPDATE CPTV SET PRIORIDAD = 77 WHERE CONVENIO = 'C001' AND CONCEPTO = '0200'");
  refusedAsChangedMeanwhile(f);
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedConcept("C001", "0200"));
  EXPECT_EQ(CPTV.DESCRIPCION.clip(), "Descripcion de A");
  EXPECT_EQ(CPTV.PRIORIDAD.lng(), 77);
}

TEST_P(FrmCptvTest, TheAgreementLookupFlagIsUpOnlyWhileALookupRuns) {
  auto run = open(FrmCPTVg, InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CPTV:CONVENIO", "C002");
  // A known code is accepted without any list, so the form is the sole window open and the flag
  // stays down. The unknown code further on has to open the list and raise it.
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  EXPECT_EQ(CptvAgreementLookupActive.get(), 0);
  f.type("?CPTV:CONVENIO", "NO-EXISTE");
  ui.waitWindow(kAgreements);
  EXPECT_EQ(CptvAgreementLookupActive.get(), 1);
  closeLookup(kAgreements, kForm);
  EXPECT_EQ(f.focus(), "?CPTV:CONVENIO");
  EXPECT_EQ(CptvAgreementLookupActive.get(), 0);
  f.press("?CallLookup:4");
  ui.waitWindow(kAgreements);
  EXPECT_EQ(CptvAgreementLookupActive.get(), 1);
  chooseInLookup(kAgreements, 2, kForm);
  EXPECT_EQ(f.text("?CPTV:CONVENIO"), "C002");
  EXPECT_EQ(CptvAgreementLookupActive.get(), 0);
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmCptvTest, TheFlagStaysUpUntilTheLastOfTwoFormsEndsItsLookup) {
  auto first = open(FrmCPTVg, InsertRecord);
  auto firstForm = ui.waitWindow(kForm);
  auto second = open(FrmCPTVg, InsertRecord);
  std::optional<WindowDriver> secondForm;
  // Both forms have the same title, so the second is recognised by running on another thread than
  // the first. The optional stays empty if none is found, and the ASSERT stops the test before it
  // is used.
  for (auto& f : ui.waitWindows(kForm, 2))
    if (f.state().thread != firstForm.state().thread) secondForm = f;
  ASSERT_TRUE(secondForm);
  firstForm.press("?CallLookup:4");
  auto firstLookup = ui.waitWindow(kAgreements);
  secondForm->press("?CallLookup:4");
  std::optional<WindowDriver> secondLookup;
  for (auto& l : ui.waitWindows(kAgreements, 2))
    if (l.state().thread == secondForm->state().thread) secondLookup = l;
  ASSERT_TRUE(secondLookup);
  // With two lookups running the value is still 1, not 2: it says whether any runs. Closing the
  // first must not clear it, because the second form still depends on it.
  EXPECT_EQ(CptvAgreementLookupActive.get(), 1);
  firstLookup.press("?Close");
  EXPECT_EQ(CptvAgreementLookupActive.get(), 1);  // the other form's lookup still runs
  secondLookup->press("?Close");
  EXPECT_EQ(CptvAgreementLookupActive.get(), 0);
  firstForm.press("?Cancel");
  secondForm->press("?Cancel");
  first.join();
  second.join();
}

TEST_P(FrmCptvTest, AConceptWithVariablesKeepsItsKeyAndOneWithoutMayMove) {
  auto run = open(FrmCPTVg, ChangeRecord, "0100");
  auto f = ui.waitWindow("Changing a CPTV Record");
  f.type("?CPTV:CONCEPTO", "0300");
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.caption(), "Atencion");
  box.answer(MessageButton::Ok);
  EXPECT_EQ(f.focus(), "?CPTV:CONCEPTO");
  f.press("?Cancel");
  run.join();
  // The refused move leaves the form open on the key field, and cancelling it ends the request
  // without storing anything. Concept 0100 and its two variables must still be there under the old
  // key.
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(storedConcept("C001", "0100"));
  EXPECT_EQ(variablesOf("C001", "0100"), (Lines{"DIAS", "TARIFA"}));

  // Concept 0200 has no variables that a new key would leave behind, so the same edit goes through
  // without a message. The row moves: 0200 disappears and 0300 takes over its description.
  auto other = open(FrmCPTVg, ChangeRecord, "0200");
  f = ui.waitWindow("Changing a CPTV Record");
  f.type("?CPTV:CONCEPTO", "0300");
  f.press("?OK");
  other.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_FALSE(storedConcept("C001", "0200"));
  ASSERT_TRUE(storedConcept("C001", "0300"));
  EXPECT_EQ(CPTV.DESCRIPCION.clip(), "Extras del convenio");  // a change fills nothing from the master
}

// The tests above run once for each database kind this supplies.
QT1CV_INSTANTIATE_DB_SUITE(FrmCptvTest);

}  // namespace
}  // namespace qt1cv
