// Qt1cv:SlcCnv, "Selecion de Convenios": the select list of every billing agreement, by code or
// by description. Called to select (the relation form, the duplication window), it shows
// "&Seleccionar" and leaves the chosen agreement in the CNV buffer; it has no update buttons
// and calls nothing.
#include "module/agreements/agreement_select.h"
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"

namespace qt1cv {

void SlcCnv() { runAgreementSelect("Qt1cv:SlcCnv"); }

QT1CV_EXPORT("QT1CV:SLCCNV@F", SlcCnv);

}  // namespace qt1cv
