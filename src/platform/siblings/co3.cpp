// CO3's lookups: retirement reasons, schedules and shifts.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::co3 {

// The row is listed by code and description, with MTRLLAVE passed as the list's key.
void BRWMTR() {
  runCodeList("Motivos de Retiro", "CO3:BRWMTR", Relate.MTR, MTR.MTRLLAVE, {"Codigo", MTR.CODIGO}, MTR.DESCRIPCION);
}

void BRWHOR() {
  runCodeList("Horarios", "CO3:BRWHOR", Relate.HOR, HOR.HORLLAVE, {"Horario", HOR.CODIGO}, HOR.DESCRIPCION);
}

// Same file, key and columns as BRWHOR. The caption and the procedure name are what differ, so a
// change to the columns belongs in both.
void BRWHOR_HCP() {
  runCodeList("Horarios de Contratacion", "CO3:BRWHOR_HCP", Relate.HOR, HOR.HORLLAVE, {"Horario", HOR.CODIGO},
              HOR.DESCRIPCION);
}

void BRWTUR() {
  runCodeList("Turnos", "CO3:BRWTUR", Relate.TUR, TUR.TURLLAVE, {"Turno", TUR.CODIGO}, TUR.DESCRIPCION);
}

}  // namespace qt1cv::co3
