// Lookup windows of the sibling modules used by this module. Each is called with
// GlobalRequest = select and leaves the chosen row in its file's record buffer with
// GlobalResponse = completed (cancelled otherwise).
#pragma once

namespace qt1cv {

namespace pwlc0 {
void BRWPRO();  // PWLC0:BRWPRO: third parties (PRO)
void BRWTRC();  // PWLC0:BRWTRC: structure levels (TRC) of the company in TRC.COMPANIA
}  // namespace pwlc0

namespace comun {
void BRWMTD();  // COMUN:BRWMTD: codes (MTD) of the code table named by GLO.INDICEMTD
}  // namespace comun

namespace tpol {
void BRWPLT();  // TPOL:BRWPLT: policies and formats (PLT) of the kind in GLO.TIPOPLT
}  // namespace tpol

}  // namespace qt1cv
