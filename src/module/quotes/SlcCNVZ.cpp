// Qt1cv:SlcCNVZ, "Cotizaciones para el Convenio": the select list of quote lines. In mode 'G'
// (either case) it offers only the lines of agreements in quotation, the lookup of the quote
// management window's quote number; any other mode lists every line. The chosen line is left in
// the CNVZ buffer.
#include "module/frame/exports.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"
#include "runtime/core/text.h"

namespace qt1cv {

void SlcCNVZ(const char* mode) {
  runQuoteLinesList({"Qt1cv:SlcCNVZ", nullptr, upper(clip(mode ? mode : "")) == "G"});
}

QT1CV_EXPORT("QT1CV:SLCCNVZ@Fsb", SlcCNVZ);

}  // namespace qt1cv
