// The company's administrative structure: its levels (TRC) with their descriptors (DTR), the
// codes of each level (per company in DTX, shared in DTS), the dependencies between codes (DTUP)
// and the description files of area, department and cost centre. A level's code is its name in
// upper case, as the structure filters of the module name it ("CCOSTO"); its name is spelled as
// the forms ask for it ("Ccosto"), and the data module finds either.
#include <string>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"

namespace qt1cv::demo {

namespace {

struct StructureLevel {
  const char* code;  // TRC:INDICE and the descriptor's key; relations (CNVR, CCOV) hold it
  const char* name;  // the descriptor's name: the forms ask for it, and it indexes the codes
  const char* label;
  bool perCompany;  // its codes in DTX, else in DTS
  bool hasDependents;
};
const StructureLevel kLevels[] = {
    {"AREA", "Area", "Area", false, false},
    {"CCOSTO", "Ccosto", "Centro de Costo", true, false},
    {"DEPTO", "Depto", "Departamento", true, true},
    {"SECCION", "Seccion", "Seccion", false, false},
    {"SUCURSAL", "Sucursal", "Sucursal", false, false},
    {"NIVEL", "Nivel", "Nivel", false, false},
};

struct Code {
  const char* level;
  const char* code;
  const char* description;
};
const Code kCodes[] = {
    {"Area", "A1", "Servicios Generales"},  {"Area", "A2", "Mantenimiento"},
    {"Ccosto", "100", "Administracion"},    {"Ccosto", "200", "Operaciones de Aseo"},
    {"Ccosto", "300", "Cafeteria"},         {"Depto", "ADM", "Administrativo"},
    {"Depto", "OPE", "Operativo"},          {"Seccion", "S1", "Seccion Norte"},
    {"Seccion", "S2", "Seccion Sur"},       {"Sucursal", "BOG", "Bogota"},
    {"Sucursal", "MED", "Medellin"},        {"Nivel", "N1", "Nivel Operativo"},
    {"Nivel", "N2", "Nivel Directivo"},
};

struct Dependency {
  const char* parentLevel;
  const char* parentCode;
  const char* childLevel;
  const char* childCode;
};
const Dependency kDependencies[] = {
    {"Depto", "ADM", "Ccosto", "100"},
    {"Depto", "OPE", "Ccosto", "200"},
};

bool perCompany(const std::string& level) {
  for (const auto& l : kLevels)
    if (level == l.name) return l.perCompany;
  return false;
}

void addLevels(Loader& load) {
  for (const auto& l : kLevels) {
    load.add(Access.TRC, TRC.TRCLLAVE, [&] {
      TRC.COMPANIA = kCompany;
      TRC.INDICE = l.code;
      TRC.DEPENDENCIA = l.hasDependents ? "1" : "0";
    });
    load.add(Access.DTR, DTR.DTRLLAVE, [&] {
      DTR.INDICE = l.code;
      DTR.NOMBRE = l.name;
      DTR.PORCOMPANIA = l.perCompany ? 1 : 0;
      DTR.ETIQUETA = l.label;
    });
  }
}

void addCodes(Loader& load) {
  for (const auto& c : kCodes) {
    if (perCompany(c.level))
      load.add(Access.DTX, DTX.DTXLLAVE, [&] {
        DTX.COMPANIA = kCompany;
        DTX.INDICE = c.level;
        DTX.CODIGO = c.code;
        DTX.DESCRIPCION = c.description;
      });
    else
      load.add(Access.DTS, DTS.DTSLLAVE, [&] {
        DTS.INDICE = c.level;
        DTS.CODIGO = c.code;
        DTS.DESCRIPCION = c.description;
      });
  }
  for (const auto& d : kDependencies)
    load.add(Access.DTUP, DTUP.DTUPLLAVE, [&] {
      DTUP.COMPANIA = kCompany;
      DTUP.INDICEPAPA = d.parentLevel;
      DTUP.CODIGOPAPA = d.parentCode;
      DTUP.INDICEHIJO = d.childLevel;
      DTUP.CODIGOHIJO = d.childCode;
    });
}

// The forms show the description of the area, department and cost centre from these files.
void addDescriptions(Loader& load) {
  for (const auto& c : kCodes) {
    std::string level = c.level;
    auto fill = [&](Field& code, Field& description) {
      code = c.code;
      description = c.description;
    };
    if (level == "Area") load.add(Access.ARE, ARE.ARELLAVE, [&] { fill(ARE.CODIGO, ARE.DESCRIPCION); });
    if (level == "Depto") load.add(Access.DPT, DPT.DPTLLAVE, [&] { fill(DPT.CODIGO, DPT.DESCRIPCION); });
    if (level == "Ccosto") load.add(Access.CCO, CCO.CCOLLAVE, [&] { fill(CCO.CODIGO, CCO.DESCRIPCION); });
  }
}

}  // namespace

void addStructure(Loader& load) {
  addLevels(load);
  addCodes(load);
  addDescriptions(load);
}

}  // namespace qt1cv::demo
