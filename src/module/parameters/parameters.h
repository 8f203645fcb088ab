// The procedures of an agreement's parameter tables (each in its own file).
#pragma once

namespace qt1cv {

void BrwCNVT();  // "Qt1cv:BrwCNVT", QT1CV:BRWCNVT@F: browse of contracts
void frmCNVT();  // "Qt1cv:frmCNVT", QT1CV:FRMCNVT@F: contract form

}  // namespace qt1cv
