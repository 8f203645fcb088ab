// Qt1cv:BrwCNVA, "Articulos Para el Convenio": the article lines of every agreement, by agreement
// and article, under a tab that shows the agreement in the CNV buffer. Insert, change and delete
// run the article form. Called to select (the quote-line form) it leaves the chosen line in the
// CNVA buffer.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void BrwCNVA() {
  runAgreementLinesBrowse({"Articulos Para el Convenio",
                           "Qt1cv:BrwCNV",
                           "Qt1cv:BrwCNVA",
                           "Por Cotizacion",
                           Relate.CNVA,
                           CNVA.CNVALLAVE,
                           {{"Convenio", "", "@s20", 20},
                            {"Articulo", "", "@s16", 16},
                            {"Descripción", "", "@s150", 40},
                            {"Cupo", "", "@n10.2", 10, Align::Right},
                            {"Periodicidad", "", "@n10.2", 10, Align::Right},
                            {"Tarifa", "", "@n10.2", 10, Align::Right},
                            {"Concepto", "", "@s30", 12},
                            {"Iva", "", "@s30", 12}},
                           {CNVA.CONVENIO, CNVA.ARTICULO, CNVA.DESCRIPCION, CNVA.CUPO, CNVA.PERODICIDAD, CNVA.TARIFA,
                            CNVA.CPTCONVENIO, CNVA.IVA},
                           frmCNVA});
}

QT1CV_EXPORT("QT1CV:BRWCNVA@F", BrwCNVA);

}  // namespace qt1cv
