// Record layouts of the data files: sizes and field offsets as the module relies on them, and
// text fields written as fixed byte images.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/datamodule/files.h"

namespace qt1cv {
namespace {

// The expected place of one field. The size is counted in bytes of the record, and for a CString
// it includes the closing zero, so 21 holds 20 characters.
struct FieldAt {
  const char* name;
  int offset;
  FieldType type;
  int size;
};

// One file's expectations. The fields are a selection, not the whole record: the last one listed
// for CCOV ends at 181 + 21 = 202, while its record has 316 bytes. That is why the record size is
// given separately.
struct FileCase {
  const char* prefix;
  const FileLayout& (*layout)();
  int size;
  std::vector<FieldAt> fields;
};

constexpr FieldType C = FieldType::CString, S = FieldType::String, L = FieldType::Long, R = FieldType::Real,
                    D = FieldType::Date, T = FieldType::Time, H = FieldType::Short;

// Offsets follow from the sizes, with no padding for alignment. In CPV, CON_PER_10 stands at 229 +
// 9 x 3 = 256, VAR_PER_01 right behind it at 259, VAR_PER_10 at 259 + 9 x 8 = 331, and ESTADO_NOM
// at 341 ends the record at 343. A field that changes its size therefore moves all those behind
// it, and their rows here must change too.
const std::vector<FileCase>& fileCases() {
  static const std::vector<FileCase> cases = {
      {"CNV", cnvLayout, 32302,
       {{"CONVENIO", 0, C, 21},          {"DESCRIPCION", 21, C, 101},     {"POLITICA", 122, C, 9},
        {"FORMATO", 131, C, 9},          {"IDTERCERO", 243, C, 21},       {"FECHA_INI", 264, D, 4},
        {"FECHA_FIN", 268, D, 4},        {"PLTFCT", 272, C, 10},          {"OBSERVACIONES", 282, C, 31000},
        {"INDICETRC", 31282, C, 21},     {"INTERVENTOR", 31303, C, 61},   {"RESPONSABLE", 31364, C, 61},
        {"DIRECCIONENVIO", 31425, C, 101}, {"VALORPRESUPESTO", 31526, R, 8}, {"CUPO", 32086, R, 8},
        {"NROCONTRATO", 32123, C, 41},   {"ESTADO", 32164, C, 2},         {"IND_PAQUETE", 32166, C, 2},
        {"FCTTRANSACCION", 32176, C, 17}, {"FCTTIPO", 32193, C, 21},      {"FCTSUBTIPO", 32214, C, 21},
        {"FCTMONEDA", 32235, C, 4},      {"FCTPLAZO", 32239, L, 4},       {"FCTAMORTIZACION", 32243, L, 4},
        {"FCTCOBRADOR", 32247, C, 21}}},
      {"CPV", cpvLayout, 343,
       {{"CONVENIO", 0, C, 21},     {"ANO", 21, C, 5},           {"MES", 26, C, 3},          {"PERIODO", 29, C, 3},
        {"DESCRIPCION", 32, C, 31}, {"MENSAJE", 63, C, 151},     {"F_INI", 214, D, 4},       {"F_FIN", 218, D, 4},
        {"MES_CONTABLE", 222, C, 3}, {"F_CIERRE", 225, D, 4},    {"CON_PER_01", 229, C, 3},  {"CON_PER_10", 256, C, 3},
        {"VAR_PER_01", 259, R, 8},  {"VAR_PER_10", 331, R, 8},   {"ESTADO", 339, C, 2},      {"ESTADO_NOM", 341, C, 2}}},
      {"CPTV", cptvLayout, 190,
       {{"CONCEPTO", 0, C, 5},      {"CONVENIO", 5, C, 21},      {"CPTCNV", 26, C, 5},       {"DESCRIPCION", 31, C, 61},
        {"PRIORIDAD", 92, L, 4},    {"POL_FCT", 96, C, 6},       {"POLCONTABLE", 102, C, 17}, {"IMPUTACION", 146, C, 21},
        {"IMPUTACIONCXC", 167, C, 21}, {"DISTRIBUYE", 188, C, 2}}},
      {"CVRV", cvrvLayout, 402,
       {{"CONCEPTO", 0, C, 5},      {"CONVENIO", 5, C, 21},      {"RELACION", 26, C, 3},     {"ARGUMENTO", 29, C, 21},
        {"VARIABLE_", 50, C, 21},   {"TP_VARIABLE", 71, C, 13},  {"DATO", 84, C, 21},        {"DESCRIPCION", 105, C, 41},
        {"REGLA", 146, C, 256}}},
      {"CCOV", ccovLayout, 316,
       {{"CODIGO", 0, C, 21},       {"CONVENIO", 21, C, 21},     {"CODIGO_EQV", 42, C, 21},  {"DESCRIPCION", 63, C, 101},
        {"POL_CONTABLE", 164, C, 17}, {"INDICETRC", 181, C, 21}}},
      {"CNVT", cnvtLayout, 33022,
       {{"NROCONTRATO", 0, C, 41},  {"DESCRIPCION", 41, C, 31},  {"IDTERCERO", 72, C, 21},   {"NIT", 114, C, 21},
        {"FECHA_INI_DATE", 153, D, 4}, {"FECHA_INI_TIME", 157, T, 4}, {"FECHA_FIN_DATE", 161, D, 4},
        {"FECHA_FIN_TIME", 165, T, 4}, {"OBSERVACIONES", 169, C, 31000}, {"INTERVENTOR", 31169, C, 61},
        {"RESPONSABLE", 31230, C, 61}, {"VALORPRESUPESTO", 31291, R, 8}, {"NOMBRECORTO", 31299, C, 255},
        {"OBJETO", 31554, C, 255},  {"IMAGENIMPTO", 32105, C, 255}, {"VALORIMPTO", 32360, C, 41},
        {"RECIBOPUBLICACION", 32401, C, 41}, {"VALORPUBLICACION", 32697, C, 41}}},
      {"EMPV", empvLayout, 561,
       {{"EMPLEADO", 0, C, 21},     {"CONVENIO", 21, C, 21},     {"F_INI", 42, D, 4},        {"ESTADO", 50, C, 2},
        {"SALARIO", 60, R, 8},      {"DATO_EMP", 68, C, 21},     {"TURNO", 141, C, 5},       {"TP_CONTR", 277, C, 5},
        {"FACT_PREST", 286, R, 8},  {"JORNADA", 294, C, 2},      {"N_HRS_P", 296, R, 8},     {"F_ULT_SALAR", 451, D, 4},
        {"CLASE_EMP", 455, C, 21}}},
      {"EMPZ", empzLayout, 544, {{"CNSEMPZ", 0, L, 4}, {"EMPLEADO", 4, C, 21}, {"CLASE_EMP", 459, C, 21}}},
      {"CNVR", cnvrLayout, 42, {{"CONVENIO", 0, C, 21}, {"INDICETRC", 21, C, 21}}},
      {"CNVO", cnvoLayout, 248, {{"NRO_PLAZAS", 197, H, 2}, {"OCUPADAS", 199, H, 2}}},
      {"CNVZ", cnvzLayout, 1516,
       {{"CNVCZ", 0, L, 4}, {"FECHA_INI_DATE", 215, D, 4}, {"CPTAUI", 376, S, 5}, {"OBSERVACIONES", 391, C, 1021}}},
      {"RRU", rruLayout, 1500, {{"LINEA", 0, S, 1500}}},
  };
  return cases;
}

class FileLayoutTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileLayoutTest, RecordHasItsSizeAndEveryFieldItsPlace) {
  const FileCase& c = GetParam();
  const FileLayout& layout = c.layout();
  EXPECT_EQ(layout.prefix, c.prefix);
  EXPECT_EQ(layout.size, c.size);
  for (const FieldAt& f : c.fields) {
    int i = layout.fieldIndex(f.name);
    // An unknown name gives a negative index, so the test of this file must stop here: converted
    // to size_t, the index would point far outside the fields.
    ASSERT_GE(i, 0) << f.name;
    const FieldDesc& d = layout.fields[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.offset, f.offset) << f.name;
    EXPECT_EQ(d.type, f.type) << f.name;
    EXPECT_EQ(d.size, f.size) << f.name;
  }
}

// The prefix becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DataFiles, FileLayoutTest, ::testing::ValuesIn(fileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.prefix); });

// EMPZ starts with the four bytes of CNSEMPZ and then repeats the fields of EMPV up to CLASE_EMP.
// Field i of EMPV is thus field i + 1 of EMPZ, four bytes further on: EMPLEADO goes from 0 to 4
// and CLASE_EMP from 455 to 459. Behind CLASE_EMP the two records may differ, so the comparison
// ends there.
TEST(FileLayout, RotationRecordCarriesTheAssignmentFieldsBehindItsNumber) {
  const FileLayout& empv = empvLayout();
  const FileLayout& empz = empzLayout();
  int shared = empv.fieldIndex("CLASE_EMP") + 1;
  // The shift by one field holds only if the number comes first, so nothing is compared otherwise.
  ASSERT_EQ(empz.fields[0].name, "CNSEMPZ");
  for (int i = 0; i < shared; ++i) {
    const FieldDesc& v = empv.fields[static_cast<std::size_t>(i)];
    const FieldDesc& z = empz.fields[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(z.name, v.name);
    EXPECT_EQ(z.type, v.type) << v.name;
    EXPECT_EQ(z.size, v.size) << v.name;
    EXPECT_EQ(z.offset, v.offset + 4) << v.name;
  }
}

TEST(FileLayout, EveryFileHasItsOwnTableAndNamesItsKeysByPrefix) {
  std::vector<std::string> prefixes;
  for (FileManager* f : Access.all()) {
    const FileLayout& layout = f->buffer().layout();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // key's name begins with the prefix, as VSVLLAVE does with VSV.
    for (const KeyDesc& k : layout.keys)
      EXPECT_EQ(k.name.rfind(layout.prefix, 0), 0u) << layout.prefix << "." << k.name;
    prefixes.push_back(layout.prefix);
  }
  // adjacent_find compares neighbours only, so the prefixes must be sorted for equal ones to meet.
  // Reaching the end means that there are no duplicates.
  std::sort(prefixes.begin(), prefixes.end());
  EXPECT_EQ(std::adjacent_find(prefixes.begin(), prefixes.end()), prefixes.end());
}

// The bytes of one field in its record's image.
std::string fieldBytes(const Field& f) {
  const Record& r = f.record();
  // The length is passed explicitly, because a string built from the pointer alone would end at
  // the first zero byte and lose the filling that the test compares.
  return std::string(reinterpret_cast<const char*>(r.data()) + f.desc().offset, static_cast<std::size_t>(f.width()));
}

TEST(RecordImage, TextIsCutToItsFieldAndTheRestFilledOnEveryAssignment) {
  const std::string longCode(25, 'L');
  const std::string longLine(1600, 'x');
  struct Case {
    // A reference to the field in the global record buffer, so the assignments and the bytes read
    // back concern the real record and not a copy.
    Field& field;
    std::vector<std::string> assigned;  // in order; the last one decides the image
    std::string image;
  };
  // Each image has the full width of its field: 2 + 19 and 20 + 1 bytes for CONVENIO, 1500 and 3 +
  // 1497 for LINEA. A short text after a long one shows that nothing of the longer text remains
  // behind it.
  const std::vector<Case> cases = {
      // CSTRING(21): up to 20 characters, then zeros to the end of the field.
      {CNV.CONVENIO, {longCode, "A1"}, "A1" + std::string(19, '\0')},
      {CNV.CONVENIO, {"A1", longCode}, std::string(20, 'L') + '\0'},
      // STRING(1500): cut to 1500, padded with blanks.
      {RRU.LINEA, {longLine}, std::string(1500, 'x')},
      {RRU.LINEA, {longLine, "fin"}, "fin" + std::string(1497, ' ')},
  };
  for (const Case& c : cases) {
    // The clearing has to come before DESCRIPCION is set, since for the CONVENIO cases it empties
    // the whole CNV record, that field included.
    c.field.record().clear();
    CNV.DESCRIPCION = "vecino";
    for (const auto& text : c.assigned) c.field = text;
    EXPECT_EQ(fieldBytes(c.field), c.image) << c.field.desc().name << " after " << c.assigned.size() << " texts";
  }
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "vecino");  // the neighbour field is never touched
}

}  // namespace
}  // namespace qt1cv
