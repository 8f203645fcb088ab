// Lookup windows of the sibling modules used by this module. Each is a procedure without
// arguments, called with GlobalRequest = select after the caller has primed its file's record
// buffer; it leaves the chosen row in that buffer with GlobalResponse = completed (cancelled
// otherwise, the buffer as primed). The shape they share is select_list.h.
#pragma once

namespace qt1cv {

namespace pwlc0 {
void BRWPRO();  // PWLC0:BRWPRO: third parties (PRO)
void BRWTRC();  // PWLC0:BRWTRC: structure levels (TRC) of the company primed in TRC:COMPANIA
void BRWDTX();  // PWLC0:BRWDTX: codes (DTX) of the company and level primed (level: else GLO:INDICE)
void BRWDTS();  // PWLC0:BRWDTS: codes (DTS) of the level primed in DTS:INDICE (else GLO:INDICE)
}  // namespace pwlc0

namespace tpol {
void BRWPLT();  // TPOL:BRWPLT: policies and formats (PLT) of the kind in GLO:TIPOPLT
}  // namespace tpol

namespace co2 {
void SLCCPT();  // CO2:SLCCPT: concepts (CPT)
void BRWAGC();  // CO2:BRWAGC: concept groupings (AGC)
void BRWAGR();  // CO2:BRWAGR: employee groupings: the detail row (AGD) with its grouping (AGR)
void SLCEMP();  // CO2:SLCEMP: employees (EMP)
}  // namespace co2

namespace comun {
void BRWMTD();  // COMUN:BRWMTD: codes (MTD) of the table in GLO:INDICEMTD
void BRWOFI();  // COMUN:BRWOFI: trades (OFI)
void BRWRSI();  // COMUN:BRWRSI: union relations (RSI)
void BRWREL();  // COMUN:BRWREL: labour relations (REL)
void BRWSEC();  // COMUN:BRWSEC: sections (SEC)
void BRWSCI();  // COMUN:BRWSCI: company branches (SCI)
}  // namespace comun

namespace tdoc {
void BRWCTB();  // TDOC:BRWCTB: contract types (CTB)
}  // namespace tdoc

namespace co3 {
void BRWMTR();      // CO3:BRWMTR: retirement reasons (MTR)
void BRWHOR();      // CO3:BRWHOR: schedules (HOR)
void BRWHOR_HCP();  // CO3:BRWHOR_HCP: schedules (HOR), as the variables of a concept ask for them
void BRWTUR();      // CO3:BRWTUR: shifts (TUR)
}  // namespace co3

namespace nom {
void SLCNOM();  // NOM:SLCNOM: payrolls (NOM): payroll type and class
void BRWTNM();  // NOM:BRWTNM: payroll types (TNM)
void BRWCNM();  // NOM:BRWCNM: payroll classes (CNM)
void BRWTVA();  // NOM:BRWTVA: vacation classes (TVA)
}  // namespace nom

namespace pwlc2 {
void BRWBCO();  // PWLC2:BRWBCO: bank branches (BCU)
}  // namespace pwlc2

namespace qtco3 {
void BRWTCOT();  // QTCO3:BRWTCOT: contributor types (TCOT)
}  // namespace qtco3

}  // namespace qt1cv
