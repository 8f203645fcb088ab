// The final quote summary: each item's figures by its type, the month and period totals, the
// notice by its switch, the benefits list, the "Archivo" line with its fields in order, totals of
// 64 bits, and a refused statement that stops instead of printing a zero quote.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "module/reports/report_fixture.h"
#include "module/reports/reports.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/codepage.h"

namespace qt1cv {
namespace {

// Sets the inputs the report reads from GLO: the agreement, the client's name and the number of
// months by which the period line multiplies. Items belong to K-1, and their observations are the
// text printed as the description.
class RptCotizacionDefTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    GLO.CONVENIO = "K-1";
    GLO.NOMBRE = "Cliente de Prueba S.A.";
    GLO.MESES = 12;
  }
  void TearDown() override {
    // GLO outlives the test, so the months are put back to zero for whatever runs next.
    GLO.MESES = 0;
    ReportTest::TearDown();
  }
  // A percentage of 0 is not the same as none: ItemRow leaves a surcharge out only when it is
  // negative, so these items carry AIU and IVA even at 0.
  static void item(const std::string& type, double quantity, double rate, double aiu, double iva,
                   const std::string& text = "Aseo de oficinas") {
    addItem({.owner = "K-1", .type = type, .quantity = quantity, .rate = rate, .aiu = aiu, .iva = iva,
             .observations = text});
  }
  // The seven figures printed after the item's description, or after a total's label.
  std::vector<std::string> after(const std::string& label, std::size_t count = 7) const {
    // Finds the first text equal to the label and returns the `count` texts after it. An unknown
    // label gives an empty list; the caller must not ask for more texts than follow the label.
    std::vector<std::string> all = allTexts();
    auto at = std::find(all.begin(), all.end(), label);
    if (at == all.end()) return {};
    return {at + 1, at + 1 + static_cast<long>(count)};
  }
};

TEST_P(RptCotizacionDefTest, EachItemsFiguresByItsType) {
  // 2.6 × 1000.7 = 2601.82 is cut to 2,601; 10% of that gives 260, and the sum is 2,861; 16% of
  // 2,861 is 457.76, cut to 457, for a total of 3,318. Adding before cutting would give 2,862 for
  // the sum.
  item("S", 2.6, 1000.7, 10, 16, "Servicio");
  // Supplies print their rate of 500 as the amount: the quantity of 3 does not multiply it and
  // shows as 0, so it is missing from the total quantity of 2 as well.
  item("I", 3, 500, 0, 0, "Insumos");
  runToEnd(RptCotizacionDef);
  EXPECT_EQ(after("Servicio"), (std::vector<std::string>{"2", "1,000", "2,601", "260", "2,861", "457", "3,318"}));
  EXPECT_EQ(after("Insumos"), (std::vector<std::string>{"0", "0", "500", "0", "500", "0", "500"}));
  // The month's totals add the figures already cut: 2,601 + 500 = 3,101, and 3,318 + 500 = 3,818.
  // Twelve times 3,818 gives the 45,816 of the period line.
  EXPECT_EQ(after("TOTAL SERVICIO DE ASEO MES", 6),
            (std::vector<std::string>{"2", "3,101", "260", "3,361", "457", "3,818"}));
  // The period line: twelve times the amounts, the quantity as it is.
  EXPECT_EQ(after("TOTAL SERVICIOS DE ASEO POR", 8),
            (std::vector<std::string>{"12", "MESES", "2", "37,212", "3,120", "40,332", "5,484", "45,816"}));
  const Page& page = laidOut.at(0).pages.at(0);
  for (const char* t : {"Cliente de Prueba S.A.", "RESUMEN ECONOMICO DE LA FACTURA PARA SERVICIO DE ASEO", "Descripción",
                        "Vr IVA sobre", "Total Mes", "PRESTACIONES SOCIALES DEL TRABAJADOR", "0.00"})
    EXPECT_FALSE(page.find(t).empty()) << t;  // the header's percentages are the last item's
  EXPECT_TRUE(page.find("Pagina 1").empty());
  // A middle dot, seven no-break spaces and one plain blank; ordinary blanks in their place would
  // not match the page.
  std::string bullet = "\u00B7\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0 ";
  for (const char* b : {"Cesantías", "Intereses a las cesantías", "Vacaciones", "Prima", "I.S.S.", "SENA", "I.C.B.F"})
    EXPECT_EQ(page.find(bullet + b).size(), 1u) << b;
  EXPECT_EQ(page.find("\u00B7 Cada empleado tiene derecho a su uniforme y escarapela de identificación").size(), 1u);
  ASSERT_EQ(previewed.size(), 1u);
  std::string pdf = pdfText(previewed[0].wholeReport.string());
  EXPECT_NE(pdf.find("45,816"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("ESTOS VALORES TENDRAN VIGENCIA"), std::string::npos);
}

TEST_P(RptCotizacionDefTest, TheNoticePrintsOnlyForACapitalS) {
  for (const char* value : {"S", "s", "N"}) {
    SCOPED_TRACE(value);
    setVariable("CNVZ:ImprimePIE", value);
    // Without this the notice printed for "S" would still be among the texts when "s" and "N" are
    // checked.
    laidOut.clear();
    runToEnd(RptCotizacionDef);
    std::vector<std::string> all = allTexts();
    bool notice = std::any_of(all.begin(), all.end(), [](const std::string& t) { return t.rfind("ESTOS VALORES", 0) == 0; });
    EXPECT_EQ(notice, std::string(value) == "S");
  }
}

TEST_P(RptCotizacionDefTest, AmountsBeyondThirtyTwoBitsKeepTheirValue) {
  // The month's 3,000,000,000 passes the signed 32-bit limit, and the period's 36,000,000,000
  // passes the unsigned one too.
  item("S", 1500, 2000000, 0, 0, "Grande");
  runToEnd(RptCotizacionDef);
  EXPECT_EQ(after("Grande", 3), (std::vector<std::string>{"1,500", "2,000,000", "3,000,000,000"}));
  EXPECT_EQ(after("TOTAL SERVICIOS DE ASEO POR", 4), (std::vector<std::string>{"12", "MESES", "1,500", "36,000,000,000"}));
}

TEST_P(RptCotizacionDefTest, NoItemPrintsTheHeaderZeroTotalsAndTheBenefits) {
  // With neither items nor months the report still prints its page, unlike the monthly report for
  // an unknown agreement.
  GLO.MESES = 0;
  runToEnd(RptCotizacionDef);
  EXPECT_EQ(after("TOTAL SERVICIO DE ASEO MES", 6), (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
  EXPECT_FALSE(laidOut.at(0).pages.at(0).find("PRESTACIONES SOCIALES DEL TRABAJADOR").empty());
}

// Three items show which fields of the line come from the last one and which are sums. By month
// the amounts are 100 + 100 + 7 = 207 and the AIU is 10, so 217 in all; the quantity is 1 + 2 + 0
// = 3.
TEST_P(RptCotizacionDefTest, ArchivoGetsOneLineOfTheLastItemAndThePeriodTotals) {
  item("S", 1, 100, 10, 0, "Primero");
  item("S", 2, 50, 0, 0, "Segundo");
  item("I", 0, 7, 0, 0, "Tercero");
  destination = "Archivo";
  // The base name is set before the run; the output is then read from that name with ".syt" added.
  tmpFile = newReportBase().string();
  runToEnd(RptCotizacionDef);
  // Binary mode keeps the line end as the two characters looked for below, and the bytes go
  // through fromCodePage because the expected texts are in Unicode.
  std::ifstream in(tmpFile + ".syt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = fromCodePage(s.str());
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  std::string line = text.substr(0, text.find("\r\n"));
  // Pads with zeros to 15 digits, so 7 becomes 000000000000007. The value must be non-negative and
  // at most 15 digits long, or the subtraction underflows.
  auto n = [](long v) {
    std::string d = std::to_string(v);
    return std::string(15 - d.size(), '0') + d;
  };
  // Every field is followed by a comma, the last one included.
  auto joined = [](const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) out += f + ",";
    return out;
  };
  std::string dot = "\u00B7\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0 ";
  // The item fields are the third item's; the totals are the period's, the quantity not multiplied.
  std::string expected =
      joined({n(7), n(0), n(7), "Tercero", n(0), n(7), n(0), n(0), n(3), n(12 * 207), n(12 * 217), n(12 * 10),
              n(12 * 217), n(0), "TOTAL SERVICIO DE ASEO MES", n(3), n(12 * 217), n(12 * 217), n(12), "MESES",
              "ESTOS VALORES TENDRAN VIGENCIA HASTA TANTO EL GOBIERNO NACIONAL MODIFIQUE EL MONTO ACTUAL DEL SALARIO "
              "MINIMO, AUXILO DE TRANSPORTE, O EN EL MOMENTO QUE SE PROMULGUE LEY O DECRETO QUE MODIFIQUE LAS "
              "PRESTACIONES SOCIALES, SEGURIDAD SOCIAL EN CASO DE CUALQUIER REFORMA TRIBUTARIA.",
              "PRESTACIONES SOCIALES DEL TRABAJADOR", dot + "Cesantías", dot + "Intereses a las cesantías",
              dot + "Vacaciones", dot + "SENA", dot + "Prima", dot + "I.S.S.", dot + "I.C.B.F",
              dot + "Caja de Compensación Familiar",
              "\u00B7 Cada empleado tiene derecho a su uniforme y escarapela de identificación",
              "TOTAL SERVICIOS DE ASEO POR", n(0), n(12 * 207), n(12 * 10)});
  EXPECT_EQ(line, expected);
}

TEST_P(RptCotizacionDefTest, AStatementTheDatabaseRefusesStopsInsteadOfPrintingAZeroQuote) {
  // The item has an amount of 100, so a quote of zeros could come only from a refused read taken
  // for an empty result.
  item("S", 1, 100, 0, 0);
  expectStopWithoutPrinting(Access.CNVZ, RptCotizacionDef);
}

QT1CV_INSTANTIATE_DB_SUITE(RptCotizacionDefTest);

}  // namespace
}  // namespace qt1cv
