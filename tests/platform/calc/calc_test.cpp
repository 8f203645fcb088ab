// The calculation library's reads of real tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/page_count.h"
#include "platform/framework/tables.h"
#include "runtime/core/journal.h"
#include "runtime/data/database.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

class CalcTest : public DbTest {};

TEST_P(CalcTest, AConfigurationVariableWithoutValueGivesItsDefaultAndIsRecorded) {
  // No row exists yet, so the default "3" comes back and a row is written with the description and
  // type of the call.
  EXPECT_EQ(LEERVSV("CNVZ:SubsidioT", 0, "Subsidio de Transporte", "Numerica", "3"), "3");
  Access.VSV.open();
  VSV.clear();
  VSV.IDVARIABLE = "CNVZ:SubsidioT";
  ASSERT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  EXPECT_EQ(VSV.DESCRIPCION.clip(), "Subsidio de Transporte");
  EXPECT_EQ(VSV.TIPO.clip(), "Numerica");
  VSV.VALOR = "7";
  ASSERT_EQ(Access.VSV.update(), Level::Benign);
  Access.VSV.close();
  // The same call, still with default "3", now returns the stored 7: the default counts only while
  // there is no value.
  EXPECT_EQ(LEERVSV("CNVZ:SubsidioT", 0, "Subsidio de Transporte", "Numerica", "3"), "7");
  EXPECT_EQ(LEERVRBSYS(5), 0);
}

TEST_P(CalcTest, ConceptVariableStructureLevelAndSalaryLookups) {
  Access.CVRV.open();
  CVRV.clear();
  CVRV.CONCEPTO = "0001";
  CVRV.CONVENIO = "CNV1";
  CVRV.VARIABLE_ = "LCV:TIPOLIQ";
  CVRV.DATO = "P";
  ASSERT_EQ(Access.CVRV.insert(), Level::Benign);
  Access.CVRV.close();
  // The call's concept "00019" finds the row of "0001", so only its first four characters count.
  // The result is four characters wide too: "P" is padded with blanks, and no row gives four
  // blanks.
  EXPECT_EQ(VARCPTVGEN("CNV1", "00019", "LCV:TIPOLIQ"), "P   ");
  EXPECT_EQ(VARCPTVGEN("CNV2", "0001", "LCV:TIPOLIQ"), "    ");

  EXPECT_EQ(VERDTR("Area"), "");
  Access.HSL.open();
  // The latest day is inserted neither first nor last, so finding 80100 shows that the date
  // decides and not the order of insertion.
  for (long day : {80000L, 80100L, 80050L}) {
    HSL.clear();
    HSL.EMPLEADO = "E1";
    HSL.FECHA = day;
    HSL.SALARIO = static_cast<double>(day);
    ASSERT_EQ(Access.HSL.insert(), Level::Benign);
  }
  Access.HSL.close();
  EMP.EMPLEADO = "E1";
  // Takes the employee from the EMP buffer and leaves the row it finds in HSL; 0 means found.
  EXPECT_EQ(O_CNSHSL(), 0);
  EXPECT_EQ(HSL.FECHA.lng(), 80100L);
  // "E0" has no rows and sorts just before "E1", so a read that runs on to the next employee's
  // rows must not count as found. HSL is then left blank.
  EMP.EMPLEADO = "E0";
  EXPECT_NE(O_CNSHSL(), 0);
  EXPECT_EQ(HSL.EMPLEADO.clip(), "");
}

TEST_P(CalcTest, RowVisibilityTakesTheCodeOfTheCall) {
  KRF.GRUPO = "CAJA";
  auto& f = krf::frameworkFiles();
  f.hiddenRows.clear();
  f.hiddenRows.GRUPO = "CAJA";
  f.hiddenRows.CLASE = "CONCEPTO";
  f.hiddenRows.CODIGO = "0002";
  ASSERT_EQ(f.hiddenRowsFile.insert(), Level::Benign);
  // A row is visible unless it is listed for the group. Class and code must both match: 0002 is
  // hidden as CONCEPTO and visible as OFICIO.
  EXPECT_TRUE(O_VERSELFSV("CONCEPTO", "0001"));
  EXPECT_FALSE(O_VERSELFSV("CONCEPTO", "0002"));
  EXPECT_TRUE(O_VERSELFSV("OFICIO", "0002"));
}

// A caller in the middle of a key-order read of CVRV and VSV, with the record it read in each
// buffer: the readers leave buffer, position and read as they were, so that its update writes
// the record it read.
TEST_P(CalcTest, TheVariableReadersLeaveTheCallersBuffersAndPositionsAsTheyWere) {
  Access.CVRV.open();
  for (const char* concept4 : {"0001", "0002", "0003"}) {
    CVRV.clear();
    CVRV.CONCEPTO = concept4;
    CVRV.CONVENIO = "CNV1";
    CVRV.VARIABLE_ = "LCV:TIPOLIQ";
    CVRV.DATO = std::string("P") + concept4;
    ASSERT_EQ(Access.CVRV.insert(), Level::Benign);
  }
  Access.VSV.open();
  for (const char* name : {"A:UNO", "B:DOS"}) {
    VSV.clear();
    VSV.IDVARIABLE = name;
    VSV.VALOR = name;
    ASSERT_EQ(Access.VSV.insert(), Level::Benign);
  }
  // A cleared key starts the read at the lowest one, so the caller stands on "0001" in CVRV and on
  // "A:UNO" in VSV.
  CVRV.clear();
  Access.CVRV.setStart(CVRV.CVRVLLAVE);
  ASSERT_EQ(Access.CVRV.next(), Level::Benign);
  VSV.clear();
  Access.VSV.setStart(VSV.VSVLLAVE);
  ASSERT_EQ(Access.VSV.next(), Level::Benign);
  const std::vector<unsigned char> cvrvRead = CVRV.image(), vsvRead = VSV.image();

  // Each call looks up a record other than the caller's, and the last one finds none and returns
  // its default, so a reader that used the caller's buffer would show up below.
  EXPECT_EQ(VARCPTVGEN("CNV1", "0003", "LCV:TIPOLIQ"), "P000");
  EXPECT_EQ(LEERVSV("B:DOS", 0, "", "Alfanumerica", ""), "B:DOS");
  EXPECT_EQ(LEERVSV("C:NUEVA", 0, "Nueva", "Numerica", "0"), "0");

  EXPECT_TRUE(CVRV.image() == cvrvRead);
  EXPECT_TRUE(VSV.image() == vsvRead);
  // The update must change "0001". Had a reader moved the position to "0003", this would write the
  // wrong record and the next read would not give "0002".
  CVRV.DESCRIPCION = "cambiada";
  ASSERT_EQ(Access.CVRV.update(), Level::Benign);
  ASSERT_EQ(Access.CVRV.next(), Level::Benign);
  EXPECT_EQ(CVRV.CONCEPTO.clip(), "0002") << "the read goes on after the record it had read";
  CVRV.clear();
  CVRV.CONCEPTO = "0001";
  CVRV.CONVENIO = "CNV1";
  CVRV.VARIABLE_ = "LCV:TIPOLIQ";
  ASSERT_EQ(Access.CVRV.tryFetch(CVRV.CVRVLLAVE), Level::Benign);
  EXPECT_EQ(CVRV.DESCRIPCION.clip(), "cambiada");
  ASSERT_EQ(Access.VSV.next(), Level::Benign);
  EXPECT_EQ(VSV.IDVARIABLE.clip(), "B:DOS");
  Access.CVRV.close();
  Access.VSV.close();
}

TEST_P(CalcTest, RowVisibilityHidesTheRowWhenItCannotBeChecked) {
  KRF.GRUPO = "CAJA";
  // Visible while the table exists, so the false below comes from the failed check and not from a
  // hidden row.
  ASSERT_TRUE(O_VERSELFSV("CONCEPTO", "0001"));
  Database::connection().execute("DROP TABLE KSFV");
  EXPECT_FALSE(O_VERSELFSV("CONCEPTO", "0001"));
}

TEST(Fnsqlfmt, TheTextFormEscapesTheDelimiterAndTheValueIsBound) {
  // The trailing blanks are dropped. The text form doubles the quote, while the bound parameter
  // carries O'Neil as it is and needs no escaping.
  SqlText st = SqlText("SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= ") + FNSQLFMT("O'Neil  ");
  EXPECT_EQ(st.text(), "SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= 'O''Neil'");
  EXPECT_EQ(st.parameterized(), "SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= ?");
  EXPECT_EQ(st.parameters(), std::vector<std::string>{"O'Neil"});
}

// Every call of the library writes its journal line with its arguments, in call order; the
// readers that use access of their own included.
TEST_P(CalcTest, EachCallWritesItsJournalLineWithItsArgumentsInCallOrder) {
  std::string file = (tempDir() / "journal.txt").string();
  journal::start(file);
  LEERVSV("CNVZ:Divisor", 0, "Divisor de Contizaciones", "Numerica", "0");
  VARCPTVGEN("CNV1", "0001", "LCV:TIPOLIQ");
  CONTEOPAGINAS("/tmp/pagina1.pdf", 2, 1);
  krf::takeCountedPages();
  // Logged under the name O_VERSELFSV, with its last two arguments joined as a field name. The
  // line for VARCPTVGEN likewise shows a fourth argument, 0, that the call above leaves out.
  O_VERSELFSV_condition("OFI", "OFI", "OFICIO");
  FNSQLFMT("C001");
  journal::stop();
  std::ifstream in(file);
  std::stringstream lines;
  lines << in.rdbuf();
  EXPECT_EQ(lines.str(),
            "LEERVSV(\"CNVZ:Divisor\", 0, \"Divisor de Contizaciones\", \"Numerica\", \"0\")\n"
            "VARCPTVGEN(\"CNV1\", \"0001\", \"LCV:TIPOLIQ\", 0)\n"
            "CONTEOPAGINAS(\"/tmp/pagina1.pdf\", 2, 1)\n"
            "O_VERSELFSV(\"OFI\", OFI.OFICIO)\n"
            "FNSQLFMT(\"C001\")\n");
}

QT1CV_INSTANTIATE_DB_SUITE(CalcTest);

}  // namespace
}  // namespace qt1cv
