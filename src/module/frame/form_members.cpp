// The module's update forms under field rules and the audit log.
#include "runtime/ui/form/form_members.h"

#include <cstdio>

namespace qt1cv {

namespace {

using Names = std::vector<std::string>;

// Turns field names into control names: prefix "EMPZ" and name "DPTO" give "?EMPZ:DPTO". The order
// of the names is kept.
Names prefixed(const std::string& prefix, const Names& names) {
  Names out;
  for (const auto& n : names) out.push_back("?" + prefix + ":" + n);
  return out;
}

// "CON_PER_01" ... "CON_PER_10".
Names numbered(const std::string& stem, int first, int last) {
  // Both ends are included, and a first above last gives an empty list.
  Names out;
  for (int i = first; i <= last; ++i) {
    // Room for three digits and the terminator; the calls here go no higher than 10.
    char n[4];
    std::snprintf(n, sizeof n, "%02d", i);
    out.push_back(stem + n);
  }
  return out;
}

// The left list is taken by value, so the caller's own list stays as it was unless the result is
// assigned back to it.
Names joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The assignment fields shared by the rotation records and the assignments seen from the agreement.
const Names& assignmentFields() {
  // Holds bare names without a prefix, so one list serves two forms: "DPTO" becomes "?EMPZ:DPTO"
  // for FrmEMPZ and "?EMPV:DPTO" for FrmEmpvCNV. A name added here reaches both.
  static const Names n{"F_ANTIGUEDAD", "CONVENIO", "F_RETIRO", "F_INI",    "F_FIN",       "ESTADO", "DPTO",
                       "AREA",         "CCOSTO",   "OFICIO",   "GRUPO",    "DIVISION",    "SUBGRUPO",
                       "SUBDIVISION",  "NIVEL",    "PROYECTO", "SECCION",  "CLASE_EMP",   "SUC_CIA"};
  return n;
}

// The two flags cover what differs between the period forms: frmCPV has CONVENIO and no
// ESTADO_NOM, frmCPVCVN the reverse. Either way the list has 31 names: ten common ones, the one
// chosen by a flag, and twenty numbered ones.
Names periodFields(bool withAgreement, bool withPayrollState) {
  Names n = withAgreement ? Names{"CONVENIO"} : Names{};
  n = joined(n, {"ANO", "MES", "PERIODO", "DESCRIPCION", "MENSAJE", "F_INI", "F_FIN", "F_CIERRE", "MES_CONTABLE",
                 "ESTADO"});
  if (withPayrollState) n.push_back("ESTADO_NOM");
  n = joined(n, numbered("CON_PER_", 1, 10));
  return joined(n, numbered("VAR_PER_", 1, 10));
}

// Each row ties a form's procedure name to its control names. These are plain strings the compiler
// can't check against the windows, so a control renamed in a form has to be renamed here as well.
// The prefix of the controls may differ from the row's second and third values: frmCNVA is listed
// under "CNV" but its controls start with "?CNVA:".
std::vector<FormMember> buildMembers() {
  // Shared by the six rows listed under "CNV", so that they can't drift apart; frmCNVT is listed
  // under "CNVT" and carries its own number.
  constexpr int CNV = 32302;
  return {
      {"Qt1cv:FrmCCOV", "CCOV", "CCOV", 316,
       prefixed("CCOV", {"CODIGO", "INDICETRC", "CONVENIO", "CODIGO_EQV", "DESCRIPCION", "POL_CONTABLE"})},
      {"Qt1cv:FrmCPTVg", "CPTV", "CPTV", 190,
       prefixed("CPTV", {"CONVENIO", "CONCEPTO", "CPTCNV", "DESCRIPCION", "PRIORIDAD", "POL_FCT", "IMPUTACION",
                         "IMPUTACIONCXC", "DISTRIBUYE", "POLCONTABLE"})},
      {"Qt1cv:frmCPVCVN", "CPV", "CPV", 343, prefixed("CPV", periodFields(false, true))},
      {"Qt1cv:frmCNVA", "CNV", "CNV", CNV, prefixed("CNVA", {"ARTICULO", "DESCRIPCION", "TARIFA", "CPTCONVENIO"})},
      {"Qt1cv:frmCNVZ", "CNV", "CNV", CNV,
       prefixed("CNVZ", {"DESCRIPCION", "CODIGOTIPO", "VALORTIPO", "FECHA_INI_DATE", "FECHA_FIN_DATE"})},
      {"Qt1cv:frmCNVO", "CNV", "CNV", CNV,
       prefixed("CNVO", {"OFICIO", "DESCRIPCION", "NRO_PLAZAS", "TARIFA", "CPTCONVENIO"})},
      {"Qt1cv:frmCNVS", "CNV", "CNV", CNV, prefixed("CNVS", {"SERVICIO", "DESCRIPCION", "TARIFA", "CPTCONVENIO"})},
      {"Qt1cv:FrmCPTV", "CPTV", "CPTV", 190,
       prefixed("CPTV", {"CONCEPTO", "CPTCNV", "DESCRIPCION", "PRIORIDAD", "POL_FCT", "IMPUTACION", "IMPUTACIONCXC",
                         "DISTRIBUYE", "POLCONTABLE"})},
      {"Qt1cv:FrmCVRV", "CVRV", "CVRV", 402, prefixed("CVRV", {"ARGUMENTO", "VARIABLE_", "DESCRIPCION", "DATO"})},
      {"Qt1cv:FrmCCOVn", "CCOV", "CCOV", 316, prefixed("CCOV", {"CODIGO", "CODIGO_EQV", "DESCRIPCION", "POL_CONTABLE"})},
      {"Qt1cv:frmCNV", "CNV", "CNV", CNV,
       prefixed("CNV", {"CONVENIO", "NROCONTRATO", "DESCRIPCION", "IDTERCERO", "FECHA_INI", "FECHA_FIN", "POLITICA",
                        "FORMATO", "PLTFCT", "INTERVENTOR", "RESPONSABLE", "DIRECCIONENVIO", "VALORPRESUPESTO",
                        "ESTADO", "CUPO", "IND_PAQUETE", "FCTTRANSACCION", "FCTTIPO", "FCTSUBTIPO", "FCTMONEDA",
                        "FCTPLAZO", "FCTAMORTIZACION", "FCTCOBRADOR"})},
      {"Qt1cv:frmCNVT", "CNVT", "CNVT", 33022,
       prefixed("CNVT", {"NROCONTRATO", "DESCRIPCION", "IDTERCERO", "NIT", "FECHA_INI_DATE", "FECHA_FIN_DATE",
                         "INTERVENTOR", "RESPONSABLE", "VALORPRESUPESTO", "VALORIMPTO", "RECIBOPUBLICACION",
                         "VALORPUBLICACION"})},
      {"Qt1cv:frmCPV", "CPV", "CPV", 343, prefixed("CPV", periodFields(true, false))},
      {"Qt1cv:FrmEMPZ", "EMPZ", "EMPZ", 544, prefixed("EMPZ", assignmentFields())},
      {"Qt1cv:FrmEmpvCNV", "EMPV", "EMPV", 561, prefixed("EMPV", assignmentFields())},
      {"Qt1cv:frmCNVZo", "CNV", "CNV", CNV,
       prefixed("CNVZ", {"CODIGOTIPO", "CPTCONVENIO", "DESCRIPCION", "PORCT_AIU", "CPTAUI", "PORCT_IVA", "CPTIVA",
                         "PORCT_ADMON", "CPTADMON", "VALORTIPO", "TARIFA", "AGRUPACIONTIPO", "FECHA_INI_DATE",
                         "FECHA_FIN_DATE"})},
  };
}

// Registered when the library loads, before any form runs.
[[maybe_unused]] const bool registered = (registerFormMembers(buildMembers()), true);

}  // namespace

}  // namespace qt1cv
