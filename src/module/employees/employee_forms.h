// The update forms of the employees per agreement: an employee's assignment to an agreement
// (EMPV) from either side, and the rotation records (EMPZ) of an assignment (each in its own file).
#pragma once

namespace qt1cv {

void FrmEmpv();     // "Qt1cv:FrmEmpv", QT1CV:FRMEMPV@F: assignment of an employee to the agreement in CNV
void FrmEmpvCNV();  // "Qt1cv:FrmEmpvCNV", QT1CV:FRMEMPVCNV@F: assignment of the employee in EMP to an agreement
void FrmEMPZ();     // "Qt1cv:FrmEMPZ", QT1CV:FRMEMPZ@F: rotation record of the assignment in EMPV

}  // namespace qt1cv
