// Qt1cv:BrwCNVO, "Oficios Por Convenio": the trade lines of every agreement, by agreement and
// trade, under a tab that shows the agreement in the CNV buffer. Insert, change and delete run
// the trade form. Called to select (the quote-line form) it leaves the chosen line in the CNVO
// buffer.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void BrwCNVO() {
  runAgreementLinesBrowse({"Oficios Por Convenio",
                           "Qt1cv:BrwCNVO",
                           "Qt1cv:BrwCNVO",
                           "Por Cotizacion",
                           Relate.CNVO,
                           CNVO.CNVOLLAVE,
                           {{"Convenio", "", "@s20", 20},
                            {"Oficio", "", "@s12", 12},
                            {"Descripción", "", "@s150", 40},
                            {"Número de Puestos", "", "@n4", 6, Align::Right},
                            {"Centro de Trabajo", "", "@s7", 7},
                            {"Tarifa", "", "@n16.2", 16, Align::Right},
                            {"Concepto", "", "@s30", 12},
                            {"Puestos Ocupados", "", "@n4", 6, Align::Right}},
                           {CNVO.CONVENIO, CNVO.OFICIO, CNVO.DESCRIPCION, CNVO.NRO_PLAZAS, CNVO.CODIGO_CT,
                            CNVO.TARIFA, CNVO.CPTCONVENIO, CNVO.OCUPADAS},
                           frmCNVO,
                           "Consultando Clases de Día"});
}

QT1CV_EXPORT("QT1CV:BRWCNVO@F", BrwCNVO);

}  // namespace qt1cv
