// The demo data set: it holds together (every code it names exists) and loading it again adds
// only what is missing, over both databases.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

class DemoDataTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (FileManager* f : files()) f->open();
  }
  void TearDown() override {
    for (FileManager* f : files()) f->close();
    DbTest::TearDown();
  }
  static std::vector<FileManager*> files() {
    return {&Access.PLT, &Access.PRO, &Access.CNV, &Access.CNVT, &Access.CPV, &Access.CPT, &Access.CPTV, &Access.CVRV};
  }
  static std::vector<long> counts() {
    std::vector<long> n;
    for (FileManager* f : files()) n.push_back(f->records());
    return n;
  }
  // Every record of the file in the order of `key`, in the file's buffer while `each` runs.
  static void forEach(FileManager& file, const Key& key, const std::function<void()>& each) {
    file.setStart(key);
    while (file.next() == Level::Benign) each();
  }
  // The values of one field over the whole file.
  static std::set<std::string> values(FileManager& file, const Key& key, const Field& field) {
    std::set<std::string> out;
    forEach(file, key, [&] { out.insert(field.clip()); });
    return out;
  }
};

TEST_P(DemoDataTest, EveryCodeTheDemoRecordsNameExists) {
  DemoLoad loaded = loadDemoData();
  EXPECT_GT(loaded.added, 0);
  EXPECT_EQ(loaded.present, 0);
  for (long n : counts()) EXPECT_GT(n, 0);

  std::set<std::string> policies, formats;
  forEach(Access.PLT, PLT.PLTLLAVE, [&] { (PLT.TIPO == "Politica" ? policies : formats).insert(PLT.CODIGO.clip()); });
  auto clients = values(Access.PRO, PRO.PROLLAVE, PRO.IDTERCERO);
  auto contracts = values(Access.CNVT, CNVT.CNVTLLAVE, CNVT.NROCONTRATO);
  auto concepts = values(Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO);
  auto agreements = values(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO);
  forEach(Access.CNV, CNV.CNVLLAVE, [&] {
    EXPECT_TRUE(policies.count(CNV.POLITICA.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(policies.count(CNV.PLTFCT.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(formats.count(CNV.FORMATO.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(clients.count(CNV.IDTERCERO.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(contracts.count(CNV.NROCONTRATO.clip())) << CNV.CONVENIO.clip();
    EXPECT_LE(CNV.FECHA_INI.lng(), CNV.FECHA_FIN.lng());
  });
  forEach(Access.CNVT, CNVT.CNVTLLAVE, [&] { EXPECT_TRUE(agreements.count(CNVT.NIT.clip())) << CNVT.NROCONTRATO.clip(); });
  std::set<std::string> calendars;
  forEach(Access.CPV, CPV.CPVLLAVE, [&] {
    EXPECT_TRUE(agreements.count(CPV.CONVENIO.clip()));
    EXPECT_GT(CPV.F_INI.lng(), 0);
    EXPECT_LT(CPV.F_INI.lng(), CPV.F_FIN.lng());
    calendars.insert(CPV.CONVENIO.clip());
  });
  EXPECT_EQ(calendars, agreements);  // every agreement has its calendar
  std::set<std::string> agreementConcepts;
  forEach(Access.CPTV, CPTV.CPTVLLAVE, [&] {
    EXPECT_TRUE(agreements.count(CPTV.CONVENIO.clip()));
    EXPECT_TRUE(concepts.count(CPTV.CONCEPTO.clip())) << CPTV.CONCEPTO.clip();
    agreementConcepts.insert(CPTV.CONVENIO.clip() + "/" + CPTV.CONCEPTO.clip());
  });
  forEach(Access.CVRV, CVRV.CVRVLLAVE, [&] {
    EXPECT_TRUE(agreementConcepts.count(CVRV.CONVENIO.clip() + "/" + CVRV.CONCEPTO.clip())) << CVRV.VARIABLE_.clip();
  });
}

TEST_P(DemoDataTest, LoadingAgainAddsOnlyWhatIsMissing) {
  DemoLoad first = loadDemoData();
  std::vector<long> full = counts();
  DemoLoad second = loadDemoData();
  EXPECT_EQ(second.added, 0);
  EXPECT_EQ(second.present, first.added);
  EXPECT_EQ(counts(), full);

  // One period removed comes back, and only it.
  Access.CPV.setStart(CPV.CPVLLAVE);
  ASSERT_EQ(Access.CPV.next(), Level::Benign);
  ASSERT_EQ(Access.CPV.tryRemove(), Level::Benign);
  DemoLoad third = loadDemoData();
  EXPECT_EQ(third.added, 1);
  EXPECT_EQ(counts(), full);
}

TEST_P(DemoDataTest, ARecordOfTheUsersOwnUnderADemoCodeIsKept) {
  CNV.clear();
  CNV.CONVENIO = "C001";
  CNV.DESCRIPCION = "Convenio propio";
  ASSERT_EQ(Access.CNV.tryInsert(), Level::Benign);
  loadDemoData();
  CNV.clear();
  CNV.CONVENIO = "C001";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Convenio propio");
}

QT1CV_INSTANTIATE_DB_SUITE(DemoDataTest);

}  // namespace
}  // namespace qt1cv
