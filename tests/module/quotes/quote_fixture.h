// Quote items, calendars, groupings and structure as the quote engine tests need them, and the
// budget lines the engines wrote, read back in a fixed order.
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "support/module/module_fixture.h"

namespace qt1cv {

struct ItemRow {
  std::string owner;
  std::string type = "C";
  double quantity = 1;
  double rate = 100;
  long from = 0, to = 0;  // validity; 0: the fixture's year 2024
  std::string conceptCode = "0100";
  std::string grouping = {};
  double admon = -1, aiu = -1, iva = -1;  // percentage; negative: the surcharge does not apply
  std::string code = "OF01";
  std::string description = {};   // DESCRIPCION
  std::string observations = {};  // OBSERVACIONES
};

// One budget line as the tests compare it.
struct Line {
  std::string kind, conceptCode, period;  // period: year/month/period
  double value = 0;
  std::string clase = {};
  double percentage = 0;
  bool operator==(const Line& o) const {
    return std::tie(kind, conceptCode, period, value, clase, percentage) ==
           std::tie(o.kind, o.conceptCode, o.period, o.value, o.clase, o.percentage);
  }
  bool operator<(const Line& o) const {
    return std::tie(kind, conceptCode, period, value, clase, percentage) <
           std::tie(o.kind, o.conceptCode, o.period, o.value, o.clase, o.percentage);
  }
};
void PrintTo(const Line& l, std::ostream* os);

class QuoteTest : public ModuleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An agreement in state `state` valid from day `from` (0: none) to 31/12/9999.
  static void addAgreement(const std::string& code, const std::string& state = {}, long from = 0);
  // A contract of `agreement` valid from day `from` to day `to`.
  static void addContract(const std::string& number, const std::string& agreement, long from = 0, long to = 0);
  static long addItem(const ItemRow& item);  // returns its number
  static void addGroupingConcept(const std::string& grouping, const std::string& conceptCode, double percentage,
                                 const std::string& clase = "P");
  // A period of an agreement's calendar from day `from` to day `to`.
  static void addAgreementPeriod(const std::string& agreement, const std::string& year, const std::string& month,
                                 const std::string& period, long from, long to, const std::string& mark = "");
  // The months of 2024 `first`..`last` of the user's company.
  static void addCompanyMonths(int first, int last);
  // The same months in the agreement's calendar: one period "01" each, the whole month.
  static void addAgreementMonths(const std::string& agreement, int first, int last);
  static void addStructure(const std::string& agreement, const std::string& level, const std::string& code);
  // The one row of the general parameters, with its basic-salary concept.
  static void generalParameters(const std::string& basicConcept);
  // The lines of a budget, sorted.
  static std::vector<Line> lines(const std::string& budget);
  static long lineCount(const std::string& budget);
  static void removeLines(const std::string& budget);
  // Runs an engine on its own thread, as the windows call it; the test answers its messages.
  TestDisplay::Run runAgreement(int option, const std::string& agreement, int debug = 0);
  TestDisplay::Run runContract(int option, const std::string& contract, int debug = 0);
  // The same run to its end, with no message expected.
  void agreementRun(int option, const std::string& agreement, int debug = 0);
  void contractRun(int option, const std::string& contract, int debug = 0);
  static std::vector<std::string> runLogLines();

  static long day(int month, int d) { return makeDateOf(month, d); }
  static long makeDateOf(int month, int d);
};

// `count` lines of `value` in the periods given, of one kind and conceptCode.
std::vector<Line> linesOf(const std::string& kind, const std::string& conceptCode, const std::vector<std::string>& periods,
                          double value, const std::string& clase = {}, double percentage = 0);
std::vector<Line> joined(std::vector<std::vector<Line>> parts);

}  // namespace qt1cv
