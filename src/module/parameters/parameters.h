// The procedures of an agreement's parameter tables (each in its own file).
#pragma once

namespace qt1cv {

void BrwCNVT();  // "Qt1cv:BrwCNVT", QT1CV:BRWCNVT@F: browse of contracts
void frmCNVT();  // "Qt1cv:frmCNVT", QT1CV:FRMCNVT@F: contract form

void BrwCNVR();     // "Qt1cv:BrwCNVR", QT1CV:BRWCNVR@F: browse of every agreement's relations
void FrmCNVR();     // "Qt1cv:FrmCNVR", QT1CV:FRMCNVR@F: relation form, agreement and level entered
void FrmCNVRCnv();  // "Qt1cv:FrmCNVRCnv", QT1CV:FRMCNVRCNV@F: relation form under the agreement in CNV

}  // namespace qt1cv

namespace qt1cv {

void BrwCNVA();    // "Qt1cv:BrwCNVA", QT1CV:BRWCNVA@F: article lines of every agreement
void frmCNVA();    // "Qt1cv:frmCNVA", QT1CV:FRMCNVA@F: article line form
void SlcARTRLP();  // "Qt1cv:SlcARTRLP", QT1CV:SLCARTRLP@F: article lookup with prices and balances
void BrwCNVS();    // "Qt1cv:BrwCNVS", QT1CV:BRWCNVS@F: service lines of every agreement
void frmCNVS();    // "Qt1cv:frmCNVS", QT1CV:FRMCNVS@F: service line form
void BrwCNVO();    // "Qt1cv:BrwCNVO", QT1CV:BRWCNVO@F: trade lines of every agreement
void frmCNVO();    // "Qt1cv:frmCNVO", QT1CV:FRMCNVO@F: trade line form
void SLCOFI();     // "QT1CV:SLCOFI", QT1CV:SLCOFI@F: trade catalogue lookup

// The kind of code under which the row-visibility check knows the trades.
inline constexpr const char* kTradeRows = "OFICIO";

}  // namespace qt1cv
