// The data files in a real database, over both drivers: every file's table and keys can be made,
// and deleting a record follows the relation rules of the data module.
#include <gtest/gtest.h>

#include "platform/datamodule/files.h"
#include "runtime/data/database.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// Checks the data files against a real database: that their tables get made, what deleting a
// parent record does to its children, and that a key stays unique. The helpers fill the global
// record buffers and insert through Access, while the deletions under test go through Relate,
// which applies the relation rules. A record has to be fetched before it is removed. Since all
// tests work on the same global buffers, a buffer is cleared before a new record is built in it.
class DataFilesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    registerDataFiles();
    ASSERT_EQ(Relate.CNV.open(), Level::Benign);
    ASSERT_EQ(Relate.CPTV.open(), Level::Benign);
  }
  void TearDown() override {
    Relate.CPTV.close();
    Relate.CNV.close();
    DbTest::TearDown();
  }
  static void addAgreement(const char* code) {
    CNV.clear();
    CNV.CONVENIO = code;
    // A failed ASSERT leaves only this helper; the calling test goes on, so the first failure
    // reported is the one to look at.
    ASSERT_EQ(Access.CNV.insert(), Level::Benign) << errorStatus().fileError;
  }
  static void addPeriod(const char* agreement) {
    CPV.clear();
    CPV.CONVENIO = agreement;
    CPV.ANO = "2024";
    CPV.MES = " 1";
    CPV.PERIODO = " 1";
    ASSERT_EQ(Access.CPV.insert(), Level::Benign) << errorStatus().fileError;
  }
  static void addConcept(const char* agreement, const char* conceptCode) {
    CPTV.clear();
    CPTV.CONVENIO = agreement;
    CPTV.CONCEPTO = conceptCode;
    ASSERT_EQ(Access.CPTV.insert(), Level::Benign) << errorStatus().fileError;
  }
  static void addVariable(const char* agreement, const char* conceptCode, const char* name) {
    CVRV.clear();
    CVRV.CONVENIO = agreement;
    CVRV.CONCEPTO = conceptCode;
    CVRV.VARIABLE_ = name;
    ASSERT_EQ(Access.CVRV.insert(), Level::Benign) << errorStatus().fileError;
  }
  static Level fetchAgreement(const char* code) {
    CNV.clear();
    CNV.CONVENIO = code;
    // Answers Benign when the agreement exists and Notify when it does not, so tests use it both
    // to probe for a record and to make it current.
    return Access.CNV.tryFetch(CNV.CNVLLAVE);
  }
};

TEST_P(DataFilesTest, EveryFileGetsItsTableAndKeys) {
  EXPECT_NO_THROW(Database::ensureAllSchemas());
  for (FileManager* f : Access.all()) {
    EXPECT_TRUE(Database::connection().tableExists(f->prefix())) << f->prefix();
    EXPECT_EQ(f->records(), 0) << f->prefix();
  }
}

TEST_P(DataFilesTest, AnAgreementWithChildrenCannotBeDeleted) {
  addAgreement("A1");
  addPeriod("A1");
  ASSERT_EQ(fetchAgreement("A1"), Level::Benign);
  // The period still refers to A1, so the removal is refused, and the lines below check that
  // neither parent nor child was touched.
  EXPECT_NE(Relate.CNV.remove(false), Level::Benign);
  EXPECT_EQ(fetchAgreement("A1"), Level::Benign);
  EXPECT_EQ(Access.CPV.records(), 1);

  // The rest of the period's fields are not set again: the test relies on the values addPeriod
  // left in CPV.
  CPV.CONVENIO = "A1";
  ASSERT_EQ(Access.CPV.fetch(CPV.CPVLLAVE), Level::Benign);
  ASSERT_EQ(Access.CPV.remove(), Level::Benign);
  // Fetched anew so that the agreement is the current record when remove runs; with its only
  // period gone, the same call now succeeds.
  ASSERT_EQ(fetchAgreement("A1"), Level::Benign);
  EXPECT_EQ(Relate.CNV.remove(false), Level::Benign);
  EXPECT_EQ(fetchAgreement("A1"), Level::Notify);
}

TEST_P(DataFilesTest, DeletingAConceptTakesOnlyItsOwnVariables) {
  addConcept("A1", "0001");
  addConcept("A1", "0002");
  addConcept("B2", "0001");
  addVariable("A1", "0001", "TARIFA");
  addVariable("A1", "0001", "DIAS");
  addVariable("A1", "0002", "TARIFA");
  addVariable("B2", "0001", "TARIFA");
  CPTV.clear();
  CPTV.CONVENIO = "A1";
  CPTV.CONCEPTO = "0001";
  ASSERT_EQ(Access.CPTV.fetch(CPTV.CPTVLLAVE), Level::Benign);
  ASSERT_EQ(Relate.CPTV.remove(false), Level::Benign);
  // Of three concepts one is gone. Of four variables the two of A1/0001 went with it, leaving
  // A1/0002 and B2/0001.
  EXPECT_EQ(Access.CPTV.records(), 2);
  EXPECT_EQ(Access.CVRV.records(), 2);
  CVRV.clear();
  CVRV.CONCEPTO = "0001";
  CVRV.CONVENIO = "B2";
  CVRV.VARIABLE_ = "TARIFA";
  // B2 uses the same concept code, so finding its variable shows that the agreement is compared as
  // well as the concept.
  EXPECT_EQ(Access.CVRV.tryFetch(CVRV.CVRVLLAVE), Level::Benign);
}

TEST_P(DataFilesTest, AVariableIsUniquePerAgreementConceptAndName) {
  addVariable("A1", "0001", "TARIFA");
  addVariable("B2", "0001", "TARIFA");
  CVRV.clear();
  CVRV.CONVENIO = "A1";
  CVRV.CONCEPTO = "0001";
  CVRV.VARIABLE_ = "TARIFA";
  // A1 and B2 may both have 0001/TARIFA, but a second one for A1 repeats the whole key and must be
  // reported as a duplicate.
  EXPECT_EQ(Access.CVRV.tryInsert(), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey);
}

// gtest runs a TEST_P body only for suites that are instantiated, so the suite needs this line to
// run at all.
QT1CV_INSTANTIATE_DB_SUITE(DataFilesTest);

}  // namespace
}  // namespace qt1cv
