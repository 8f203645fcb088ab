// Qt1cv:BrwCNVZ, "Cotizaciones para el Convenio": the browse of the quote lines that the quote
// management window opens for its agreement. It lists every quote line of the file, those of
// other agreements and of contracts too, under the agreement in the CNV buffer; insert, change
// and delete run the agreement quote-line form, and a new line belongs to that agreement.
#include "module/frame/exports.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"

namespace qt1cv {

void BrwCNVZ() { runQuoteLinesList({"Qt1cv:BrwCNVZ", frmCNVZ}); }

QT1CV_EXPORT("QT1CV:BRWCNVZ@F", BrwCNVZ);

}  // namespace qt1cv
