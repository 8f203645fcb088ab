// The procedures of an agreement's parameter tables (each in its own file).
#pragma once

namespace qt1cv {

void BrwCNVT();  // "Qt1cv:BrwCNVT", QT1CV:BRWCNVT@F: browse of contracts
void frmCNVT();  // "Qt1cv:frmCNVT", QT1CV:FRMCNVT@F: contract form

void BrwCNVR();     // "Qt1cv:BrwCNVR", QT1CV:BRWCNVR@F: browse of every agreement's relations
void FrmCNVR();     // "Qt1cv:FrmCNVR", QT1CV:FRMCNVR@F: relation form, agreement and level entered
void FrmCNVRCnv();  // "Qt1cv:FrmCNVRCnv", QT1CV:FRMCNVRCNV@F: relation form under the agreement in CNV

}  // namespace qt1cv
