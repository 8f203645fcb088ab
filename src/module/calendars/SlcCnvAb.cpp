// Qt1cv:SlcCnvAb, "Selecion de Convenios": the select list of agreements for one period (year,
// month and period, compared as spelled). While GLO:IND_CONVENIO holds a number other than 0,
// it lists only the agreements whose period exists with an open payroll state (blank
// CPV:ESTADO_NOM); the database checks that as the list pages, not one statement per row. When
// the check cannot run, its stop dialog shows once (the statement left on the clipboard), and no
// agreement is listed, none having been checked.
#include <cstdlib>
#include <memory>
#include <string>

#include "module/agreements/agreement_select.h"
#include "module/calendars/calendars.h"
#include "module/frame/exports.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

// A text taken as a number: 0 unless it is one.
bool nonZero(const std::string& text) {
  std::string t = clip(text);
  t.erase(0, t.find_first_not_of(' '));
  if (t.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(t.c_str(), &end);
  return *end == '\0' && value != 0;
}

class PeriodCheck {
 public:
  PeriodCheck(std::string year, std::string month, std::string period)
      : year_(std::move(year)), month_(std::move(month)), period_(std::move(period)) {}

  // The list's condition, built at every refill from the switch as it stands.
  SqlText condition() {
    if (!nonZero(GLO.IND_CONVENIO.get())) return {};
    if (!checked_) {
      checked_ = true;
      runnable_ = runsOnce();
    }
    if (!runnable_) return SqlText(" 1 = 0");
    // The payroll state of the row's period, looked up per agreement as the list reads it in key
    // order (a missing period gives no state and so no row).
    return SqlText(" (SELECT CPV.ESTADO_NOM FROM CPV WHERE CPV.CONVENIO = CNV.CONVENIO AND ") + periodIs() +
           ") = ''";
  }

 private:
  SqlText periodIs() const {
    return SqlText(" CPV.ANO = ") + FNSQLFMT(year_) + " AND " + " CPV.MES = " + FNSQLFMT(month_) + " AND " +
           " CPV.PERIODO = " + FNSQLFMT(period_);
  }
  // The check run once on its own, for the agreement in the buffer, so that a statement the
  // database refuses is reported once, before the list reads a row.
  bool runsOnce() const {
    SqlQueryLoop check(Access.CPV, SqlOnError::C());
    bool ran = check.open(SqlText(" SELECT * FROM CPV  WHERE  CPV.CONVENIO = ") + FNSQLFMT(CNV.CONVENIO.clip()) +
                          " AND " + periodIs());
    if (ran) check.next();
    return ran;
  }

  std::string year_, month_, period_;
  bool checked_ = false;
  bool runnable_ = true;
};

std::string text(const char* value) { return value ? value : ""; }

}  // namespace

void SlcCnvAb(const char* year, const char* month, const char* period) {
  auto check = std::make_shared<PeriodCheck>(text(year), text(month), text(period));
  runAgreementSelect("Qt1cv:SlcCnvAb", [check](BrowseClass& b) {
    b.SetSqlFilter([check] { return check->condition(); });
  });
}

QT1CV_EXPORT("QT1CV:SLCCNVAB@Fsbsbsb", SlcCnvAb);

}  // namespace qt1cv
