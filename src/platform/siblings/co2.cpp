// CO2's lookups: concepts, their groupings, employee groupings and employees.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::co2 {

void SLCCPT() {
  runCodeList("Conceptos", "CO2:SLCCPT", Relate.CPT, CPT.CPTLLAVE, {"Concepto", CPT.CONCEPTO}, CPT.DESCRIPCION);
}

void BRWAGC() {
  runCodeList("Agrupaciones de Conceptos", "CO2:BRWAGC", Relate.AGC, AGC.AGCLLAVE, {"Agrupacion", AGC.AGRUPACION},
              AGC.DESCRIPCION);
}

// One row per code of a grouping: the choice leaves the code in AGD and its grouping in AGR. The
// list opens at the grouping the caller primed in AGR.
void BRWAGR() {
  runSelectList({"Agrupaciones de Empleados", "CO2:BRWAGR", Relate.AGD, AGD.AGDLLAVE,
                 {{"Agrupacion", AGD.AGRUPACION}, {"Nombre", AGR.DESCRIPCION}, {"Codigo", AGD.CODIGO},
                  {"Descripcion", AGD.DESCRIPCION}},
                 {},
                 {},
                 {{&Relate.AGR, &AGR.AGRLLAVE, {FieldLink(AGR.AGRUPACION, AGD.AGRUPACION)}}},
                 &AGR.AGRUPACION});
}

void SLCEMP() {
  runSelectList({"Empleados", "CO2:SLCEMP", Relate.EMP, EMP.EMPLLAVE,
                 {{"Empleado", EMP.EMPLEADO}, {"Nombres", EMP.NOMBRE1}, {"Apellidos", EMP.NOMBRE2}}});
}

}  // namespace qt1cv::co2
