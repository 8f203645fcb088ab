// COMUN's lookups: code tables, trades and the employee's relations, sections and branches.
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::comun {

// Uses runSelectList directly because the list is tied to one INDICE value, which runCodeList is
// not given in the lookups below. The value is taken from GLO.INDICEMTD when the list is called,
// so the caller must set that global first.
void BRWMTD() {
  runSelectList({"Tablas de Codigos", "COMUN:BRWMTD", Relate.MTD, MTD.MTDLLAVE,
                 {{"Codigo", MTD.CODIGO}, {"Descripcion", MTD.DESCRIPCION}},
                 {{MTD.INDICE, Value{GLO.INDICEMTD.clip()}}}});
}

void BRWOFI() {
  runCodeList("Oficios", "COMUN:BRWOFI", Relate.OFI, OFI.OFILLAVE, {"Oficio", OFI.OFICIO}, OFI.DESCRIPCION);
}

void BRWRSI() {
  runCodeList("Relaciones Sindicales", "COMUN:BRWRSI", Relate.RSI, RSI.RSILLAVE, {"Codigo", RSI.CODIGO},
              RSI.DESCRIPCION);
}

// Works on REL, the labour relations; the union relations of BRWRSI are a separate file with its
// own key.
void BRWREL() {
  runCodeList("Relaciones Laborales", "COMUN:BRWREL", Relate.REL, REL.RELLLAVE, {"Codigo", REL.CODIGO},
              REL.DESCRIPCION);
}

void BRWSEC() {
  runCodeList("Secciones", "COMUN:BRWSEC", Relate.SEC, SEC.SECLLAVE, {"Codigo", SEC.CODIGO}, SEC.DESCRIPCION);
}

void BRWSCI() {
  runCodeList("Sucursales", "COMUN:BRWSCI", Relate.SCI, SCI.SCILLAVE, {"Codigo", SCI.CODIGO}, SCI.DESCRIPCION);
}

}  // namespace qt1cv::comun
