// The quote reports, each through the report output pipeline (report_output.h).
#pragma once
namespace qt1cv {

// "Qt1cv:RptCNVZ", QT1CV:RPTCNVZ@F: the monthly quote report of the agreement GLO:CONVENIO.
void RptCNVZ();
// "Qt1cv:RptDesgloceCotiza", QT1CV:RPTDESGLOCECOTIZA@F: the breakdown of the quote item
// GLO:CNVCZ of the contract GLO:CONVENIO.
void RptDesgloceCotiza();
// "Qt1cv:RptCotizacionDef", QT1CV:RPTCOTIZACIONDEF@F: the final quote summary of the contract
// GLO:CONVENIO for GLO:MESES months, for the client GLO:NOMBRE.
void RptCotizacionDef();

}  // namespace qt1cv
