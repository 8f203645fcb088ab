// The employees per agreement: the assignments of employees to agreements (EMPV), seen from the
// agreement and from the employee, and the rotation records (EMPZ) of each assignment.
#pragma once

namespace qt1cv {

// The lists.
void BrwEMPZ();      // "Qt1cv:BrwEMPZ", QT1CV:BRWEMPZ@F: rotation records of the assignment in EMPV
void BrwEmpv();      // "Qt1cv:BrwEmpv", QT1CV:BRWEMPV@F: the employees of the agreement in CNV
void SlcEMPV();      // "Qt1cv:SlcEMPV", QT1CV:SLCEMPV@F: the same, as a select list
void BrwEmpvCNV();   // "Qt1cv:BrwEmpvCNV", QT1CV:BRWEMPVCNV@F: the agreements of the employee in EMP
void BrwEmpvEmpz();  // "Qt1cv:BrwEmpvEmpz", QT1CV:BRWEMPVEMPZ@F: the same, with each one's rotation records

}  // namespace qt1cv
