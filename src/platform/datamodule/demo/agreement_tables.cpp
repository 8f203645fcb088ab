// What the agreements hold beside their record: their relations to structure levels with the
// codes under each, the articles, services and trades they bill, and their quote items (and one
// of a contract).
#include <functional>
#include <span>
#include <string>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

// One entry yields two records: the agreement's relation to the level (CNVR) and the code under it
// (CCOV).
struct StructureCode {
  const char* agreement;
  const char* level;  // the level's code (TRC:INDICE)
  const char* code;
  const char* description;
};
const StructureCode kStructureCodes[] = {
    {"C001", "CCOSTO", "200", "Operaciones de Aseo"},
    {"C001", "DEPTO", "OPE", "Operativo"},
    {"C002", "CCOSTO", "300", "Cafeteria"},
    {"C003", "CCOSTO", "200", "Operaciones de Aseo"},
};

// A billed line of an agreement: an article (CNVA), a service (CNVS) or a trade (CNVO).
struct Line {
  const char* agreement;
  const char* code;
  const char* description;
  const char* conceptCode;
  double rate;
  // Read by the trades' `own` function alone; articles and services leave it 0.
  int posts;  // trades only
};
const Line kArticleLines[] = {
    {"C001", "INS001", "Jabon Liquido Multiusos", "0010", 19000, 0},
    {"C001", "INS003", "Bolsa de Basura Negra", "0010", 4500, 0},
    {"C003", "INS002", "Desinfectante Concentrado", "0010", 98000, 0},
    {"C003", "INS004", "Papel Higienico Institucional", "0010", 10200, 0},
    {"C003", "KIT01", "Kit de Aseo Basico", "0010", 68000, 0},
};
const Line kServiceLines[] = {
    {"C001", "SRV01", "Aseo General de Instalaciones", "0020", 3500000, 0},
    {"C003", "SRV02", "Limpieza de Fachadas y Vidrios", "0020", 1200000, 0},
    {"C003", "SRV03", "Fumigacion y Control de Plagas", "0020", 850000, 0},
};
// Position gives the number: CAFETERIA, the third entry, becomes CNSCNVO 3. Append new entries,
// since one put in the middle shifts the numbers of those after it.
const Line kTradeLines[] = {
    {"C001", "ASEADORA", "Auxiliar de Servicios Generales", "0001", 2100000, 6},
    {"C001", "OPERARIO", "Operario de Mantenimiento", "0001", 2350000, 2},
    {"C002", "CAFETERIA", "Auxiliar de Cafeteria", "0001", 1950000, 3},
    {"C002", "SUPERVISOR", "Supervisor de Servicios", "0001", 3900000, 1},
};

struct QuoteItem {
  // Written here by hand, unlike the billed lines' numbers, so it must differ between entries.
  long number;
  const char* owner;  // an agreement, or a contract number
  const char* type;   // 'C' trade, 'I' article, 'S' service
  const char* code;
  const char* description;
  double quantity;
  double rate;
  const char* grouping;
  const char* conceptCode;
  int startMonth;
  double vat;    // percentage; 0 when it does not apply
  double admin;  // percentage; 0 when it does not apply
};
// The first four items repeat the code and rate of a billed line above, and the two trade items
// its posts as quantity (6 and 3). Nothing checks this, so change both together. The last belongs
// to a contract, whose number goes into CONVENIO just as an agreement's code does.
const QuoteItem kQuoteItems[] = {
    {1, "C001", "C", "ASEADORA", "Cargos Aseo Clinica Santa Maria", 6, 2100000, "AG01", "0001", 1, 0, 0},
    {2, "C001", "I", "INS001", "Insumos Aseo Clinica Santa Maria", 20, 19000, "", "0010", 1, 19, 0},
    {3, "C001", "S", "SRV01", "Servicios Aseo Clinica Santa Maria", 1, 3500000, "", "0020", 1, 19, 0},
    {4, "C002", "C", "CAFETERIA", "Cargos Cafeteria Colegio Los Andes", 3, 1950000, "AG01", "0001", 2, 0, 8},
    {5, "CT-2024-003", "I", "INS002", "Desinfectante Concentrado", 10, 96000, "", "0010", 3, 19, 0},
};

void addRelations(Loader& load) {
  for (const auto& s : kStructureCodes) {
    // The relation holds just agreement and level, so a second code under the same level would
    // fill an identical one, which the loader finds by key and does not add again.
    load.add(Access.CNVR, CNVR.CNVRLLAVE, [&] {
      CNVR.CONVENIO = s.agreement;
      CNVR.INDICETRC = s.level;
    });
    load.add(Access.CCOV, CCOV.CCOVLLAVE1, [&] {
      CCOV.CONVENIO = s.agreement;
      CCOV.INDICETRC = s.level;
      CCOV.CODIGO = s.code;
      CCOV.CODIGO_EQV = s.code;
      CCOV.DESCRIPCION = s.description;
    });
  }
}

// Where a file of billed lines keeps each part of a line, and what only that file holds; each
// file numbers its lines from 1.
struct LineFile {
  // The references point into one global record buffer, so assigning through them fills the record
  // that `file` inserts. File, key and fields of an entry must all belong to the same record.
  std::span<const Line> lines;
  FileManager& file;
  const Key& key;
  Field& number;
  Field& agreement;
  Field& code;
  Field& description;
  Field& conceptCode;
  Field& rate;
  std::function<void(const Line&)> own;
};

void addLines(Loader& load) {
  const LineFile files[] = {
      {.lines = kArticleLines, .file = Access.CNVA, .key = CNVA.CNVALLAVE, .number = CNVA.CNSCNVA,
       .agreement = CNVA.CONVENIO, .code = CNVA.ARTICULO, .description = CNVA.DESCRIPCION,
       .conceptCode = CNVA.CPTCONVENIO, .rate = CNVA.TARIFA, .own = [](const Line&) { CNVA.IVA = "19%"; }},
      {.lines = kServiceLines, .file = Access.CNVS, .key = CNVS.CNVSLLAVE, .number = CNVS.CNSCNVS,
       .agreement = CNVS.CONVENIO, .code = CNVS.SERVICIO, .description = CNVS.DESCRIPCION,
       .conceptCode = CNVS.CPTCONVENIO, .rate = CNVS.TARIFA, .own = [](const Line&) { CNVS.IVA = "19%"; }},
      {.lines = kTradeLines, .file = Access.CNVO, .key = CNVO.CNVOLLAVE, .number = CNVO.CNSCNVO,
       .agreement = CNVO.CONVENIO, .code = CNVO.OFICIO, .description = CNVO.DESCRIPCION,
       .conceptCode = CNVO.CPTCONVENIO, .rate = CNVO.TARIFA, .own = [](const Line& l) { CNVO.NRO_PLAZAS = l.posts; }},
  };
  for (const LineFile& f : files) {
    // Restarts for each file: articles get 1 to 5, services 1 to 3, trades 1 to 4.
    long number = 0;
    for (const Line& l : f.lines)
      load.add(f.file, f.key, [&] {
        // The number advances inside the fill, which has to run before the key can be looked up. A
        // line already stored therefore still uses its number and the later ones keep theirs; this
        // relies on one fill per add.
        f.number = ++number;
        f.agreement = l.agreement;
        f.code = l.code;
        f.description = l.description;
        f.conceptCode = l.conceptCode;
        f.rate = l.rate;
        // Runs last, so a value it sets would win over the shared fields above.
        f.own(l);
      });
  }
}

void addQuoteItems(Loader& load) {
  for (const auto& q : kQuoteItems)
    load.add(Access.CNVZ, CNVZ.CNVZLLAVE, [&] {
      CNVZ.CNVCZ = q.number;
      CNVZ.CONVENIO = q.owner;
      CNVZ.TIPOCTZ = q.type;
      CNVZ.DESCRIPCION = q.description;
      CNVZ.CODIGOTIPO = q.code;
      CNVZ.VALORTIPO = q.quantity;
      CNVZ.TARIFA = q.rate;
      // The start varies by item and the end is always 31 December: item 4, with start month 2,
      // runs from 1 February to 31 December 2024.
      CNVZ.FECHA_INI_DATE = makeDate(q.startMonth, 1, kYear);
      CNVZ.FECHA_FIN_DATE = makeDate(12, 31, kYear);
      CNVZ.AGRUPACIONTIPO = q.grouping;
      CNVZ.CPTCONVENIO = q.conceptCode;
      CNVZ.IND_AIU = "0";
      // The flag follows from the percentage, so the two cannot disagree. Item 4 has VAT 0 and
      // administration 8, giving IND_IVA "0" and IND_ADMON "1" with PORCT_ADMON 8. The concept
      // codes are filled in even when their flag is "0".
      CNVZ.IND_IVA = q.vat > 0 ? "1" : "0";
      CNVZ.PORCT_IVA = q.vat;
      CNVZ.CPTIVA = "0200";
      CNVZ.IND_ADMON = q.admin > 0 ? "1" : "0";
      CNVZ.PORCT_ADMON = q.admin;
      CNVZ.CPTADMON = "0300";
      CNVZ.CPTAUI = "0100";
    });
}

}  // namespace

// The steps fill from the arrays above and do not read each other's records. As the loader adds
// only records whose key is not found, editing a rate or description here leaves a database that
// already holds the row unchanged.
void addAgreementTables(Loader& load) {
  addRelations(load);
  addLines(load);
  addQuoteItems(load);
}

}  // namespace qt1cv::demo
