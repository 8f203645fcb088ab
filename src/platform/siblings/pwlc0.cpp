// PWLC0's lookups: third parties and the company's administrative structure.
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::pwlc0 {

void BRWPRO() {
  runSelectList({"Terceros", "PWLC0:BRWPRO", Relate.PRO, PRO.PROLLAVE,
                 {{"Tercero", PRO.IDTERCERO}, {"Nombre", PRO.NOMBRE}}});
}

// Each level with the caption of its descriptor.
void BRWTRC() {
  // Without the join on TRC.INDICE the Descripcion column would have nothing to show, since the
  // caption lives in DTR.
  runSelectList({"Estructura de la Compania", "PWLC0:BRWTRC", Relate.TRC, TRC.TRCLLAVE,
                 {{"Nivel", TRC.INDICE}, {"Descripcion", DTR.ETIQUETA}, {"Dependencias", TRC.DEPENDENCIA}},
                 {{TRC.COMPANIA, primedOr(TRC.COMPANIA, GLO.CIAUSR.clip())}},
                 {},
                 {{&Relate.DTR, &DTR.DTRLLAVE, {FieldLink(DTR.INDICE, TRC.INDICE)}}}});
}

// The bounds follow the key, company before level, so the list opens at the third component of
// DTX.DTXLLAVE. Each falls back by itself: a primed level with a blank company still takes
// GLO:CIAUSR.
void BRWDTX() {
  runSelectList({"Codigos de Estructura por Compania", "PWLC0:BRWDTX", Relate.DTX, DTX.DTXLLAVE,
                 {{"Codigo", DTX.CODIGO}, {"Descripcion", DTX.DESCRIPCION}},
                 {{DTX.COMPANIA, primedOr(DTX.COMPANIA, GLO.CIAUSR.clip())},
                  {DTX.INDICE, primedOr(DTX.INDICE, GLO.INDICE.clip())}}});
}

// With one bound, the opening code is read from the second component of DTS.DTSLLAVE.
void BRWDTS() {
  runSelectList({"Codigos de Estructura", "PWLC0:BRWDTS", Relate.DTS, DTS.DTSLLAVE,
                 {{"Codigo", DTS.CODIGO}, {"Descripcion", DTS.DESCRIPCION}},
                 {{DTS.INDICE, primedOr(DTS.INDICE, GLO.INDICE.clip())}}});
}

}  // namespace qt1cv::pwlc0
