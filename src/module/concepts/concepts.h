// The procedures of the administrative structure, the concepts of an agreement and their
// variables (each in its own file).
#pragma once

namespace qt1cv {

// Concepts of an agreement (CPTV).
void FrmCPTVg();    // "Qt1cv:FrmCPTVg", QT1CV:FRMCPTVG@F: concept form with the agreement as a field
void FrmCPTV();     // "Qt1cv:FrmCPTV", QT1CV:FRMCPTV@F: concept form of the agreement in the CNV buffer
void BrwCPTV();     // "Qt1cv:BrwCPTV", QT1CV:BRWCPTV@F: concepts of every agreement, with their variables
void BrwCPTVcnv();  // "Qt1cv:BrwCPTVcnv", QT1CV:BRWCPTVCNV@F: concepts of the agreement in the CNV buffer
void SlcCPTVcnv();  // "Qt1cv:SlcCPTVcnv", QT1CV:SLCCPTVCNV@F: select of the concepts of that agreement

// Variables of a concept (CVRV).
void FrmCVRV();  // "Qt1cv:FrmCVRV", QT1CV:FRMCVRV@F: variable form
void DupCVRV();  // "Qt1cv:DupCVRV", QT1CV:DUPCVRV@F: copies variables of a concept onto another
void SlcCVRV();  // "Qt1cv:SlcCVRV", QT1CV:SLCCVRV@F: select of the variables of the concept in CPTV

// Administrative structure codes (CCOV).
void FrmCCOV();     // "Qt1cv:FrmCCOV", QT1CV:FRMCCOV@F: structure code form, agreement and relation typed
void FrmCCOVn();    // "Qt1cv:FrmCCOVn", QT1CV:FRMCCOVN@F: structure code form of the relation in CNVR
void BrwCCOV();     // "Qt1cv:BrwCCOV", QT1CV:BRWCCOV@F: structure codes of every agreement
void BrwCCOVCnv();  // "Qt1cv:BrwCCOVCnv", QT1CV:BRWCCOVCNV@F: relations and codes of the agreement in CNV

}  // namespace qt1cv
