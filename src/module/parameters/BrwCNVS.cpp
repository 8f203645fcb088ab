// Qt1cv:BrwCNVS, "Sevicios Por Convenio": the service lines of every agreement, by agreement and
// service, under a tab that shows the agreement in the CNV buffer; the concept comes before the
// rate. Insert, change and delete run the service form. Called to select (the quote-line form) it
// leaves the chosen line in the CNVS buffer.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void BrwCNVS() {
  runAgreementLinesBrowse({"Sevicios Por Convenio",
                           "Qt1cv:BrwCNV",
                           "Qt1cv:BrwCNVS",
                           "Por Servicio",
                           Relate.CNVS,
                           CNVS.CNVSLLAVE,
                           {{"Convenio", "", "@s20", 20},
                            {"Servicio", "", "@s16", 16},
                            {"Descripción", "", "@s150", 40},
                            {"Cupo", "", "@n10.2", 10, Align::Right},
                            {"Periodicidad", "", "@n10.2", 10, Align::Right},
                            {"Concepto", "", "@s30", 12},
                            {"Tarifa", "", "@n10.2", 10, Align::Right},
                            {"Iva", "", "@s30", 12}},
                           {CNVS.CONVENIO, CNVS.SERVICIO, CNVS.DESCRIPCION, CNVS.CUPO, CNVS.PERODICIDAD,
                            CNVS.CPTCONVENIO, CNVS.TARIFA, CNVS.IVA},
                           frmCNVS});
}

QT1CV_EXPORT("QT1CV:BRWCNVS@F", BrwCNVS);

}  // namespace qt1cv
