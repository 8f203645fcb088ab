// The calendars of the agreements: their periods (CPV), the forms and browses that keep them,
// the selects of periods and of agreements by period, and the agreement lookup by cost centre.
#pragma once
#include <string>

namespace qt1cv {

void frmCPVCVN();  // "Qt1cv:frmCPVCVN", QT1CV:FRMCPVCVN@F: period form of one agreement's calendar
void frmCPV();     // "Qt1cv:frmCPV", QT1CV:FRMCPV@F: period form with the agreement as an entry
void BrwCPVCVN();  // "Qt1cv:BrwCPVCVN", QT1CV:BRWCPVCVN@F: the periods of the agreement in CNV
void BrwCPV();     // "Qt1cv:BrwCPV", QT1CV:BRWCPV@F: the periods of every agreement
void SlcCPV_CNV(); // "Qt1cv:SlcCPV_CNV", QT1CV:SLCCPV_CNV@F: agreements with the periods of the highlighted one
void SlcCPV();     // "Qt1cv:SlcCPV", QT1CV:SLCCPV@F: the periods of the agreement in CNV
void SlcCPVa();    // "Qt1cv:SlcCPVa", QT1CV:SLCCPVA@F: the open periods of the agreement in CNV
// "Qt1cv:SlcCnvAb", QT1CV:SLCCNVAB@Fsbsbsb: agreements; with GLO:IND_CONVENIO on, only those
// whose period (year, month, period) exists with an open payroll.
void SlcCnvAb(const char* year, const char* month, const char* period);
void BrwCNVCPV();  // "Qt1cv:BrwCNVCPV", QT1CV:BRWCNVCPV@F: agreements, by the employee's cost centre

// "Qt1cv:FactPaquet", QT1CV:FACTPAQUET@F: closes the agreement periods queued in GLO:QCNV.
void FactPaquet();

}  // namespace qt1cv
