// NOM's lookups: payrolls (type and class), payroll types and classes, vacation classes.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::nom {

// Three columns are more than runCodeList can show, so the list is described in full. Without
// bounds or a filter it takes in the whole file, opening at the text primed in the first component
// of NOM.NOMLLAVE.
void SLCNOM() {
  runSelectList({"Nominas", "NOM:SLCNOM", Relate.NOM, NOM.NOMLLAVE,
                 {{"Tipo", NOM.TIPO}, {"Clase", NOM.CLASE}, {"Descripcion", NOM.DESCRIPCION}}});
}

void BRWTNM() {
  runCodeList("Tipos de Nomina", "NOM:BRWTNM", Relate.TNM, TNM.TNMLLAVE, {"Tipo", TNM.TIPO}, TNM.DESCRIPCION);
}

void BRWCNM() {
  runCodeList("Clases de Nomina", "NOM:BRWCNM", Relate.CNM, CNM.CNMLLAVE, {"Clase", CNM.CODIGO}, CNM.DESCRIPCION);
}

void BRWTVA() {
  runCodeList("Clases de Vacacion", "NOM:BRWTVA", Relate.TVA, TVA.TVALLAVE, {"Clase", TVA.CODIGO}, TVA.DESCRIPCION);
}

}  // namespace qt1cv::nom
