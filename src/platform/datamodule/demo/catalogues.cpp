// The catalogues the agreements bill from: trades, the articles of the company's warehouse with
// their price lists and monthly stock, and the service codes.
#include <string>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

// An employee's trade and the trade salaries name these codes, so renaming one means changing
// kEmployees and kTradeSalaries too. The loader adds only what is missing: a figure changed here
// does not reach a row already stored.
struct Trade {
  const char* code;
  const char* description;
  int posts;
  int taken;
  const char* level;
};
const Trade kTrades[] = {
    {"ASEADORA", "Auxiliar de Servicios Generales", 20, 12, "OPERATIVO"},
    {"OPERARIO", "Operario de Mantenimiento", 8, 5, "OPERATIVO"},
    {"CAFETERIA", "Auxiliar de Cafeteria", 6, 3, "OPERATIVO"},
    {"SUPERVISOR", "Supervisor de Servicios", 3, 2, "DIRECTIVO"},
};

// Articles, prices and stock are all loaded from this one table, so an article added here also
// gets a line in each price list and three months of stock.
struct Article {
  const char* code;
  const char* description;
  const char* pack;
  const char* group;
  const char* subgroup;
  const char* kind;  // 'U' single, 'C' composite
  const char* unit;
  const char* alternateId;
  const char* alternateDescription;
  double price;  // of the general list; the agreements' list is 10% below
  double stock;  // at the start of the year
};
const Article kArticles[] = {
    {"INS001", "Jabon Liquido Multiusos", "Galon 3.8 L", "01", "0101", "U", "GAL", "7701234000011",
     "Jabon multiusos galon", 18500, 120},
    {"INS002", "Desinfectante Concentrado", "Garrafa 20 L", "01", "0102", "U", "GARR", "7701234000028",
     "Desinfectante garrafa", 96000, 40},
    {"INS003", "Bolsa de Basura Negra", "Paquete x 10", "02", "0201", "U", "PAQ", "7701234000035",
     "Bolsa negra calibre 2", 4200, 600},
    {"INS004", "Papel Higienico Institucional", "Rollo 250 m", "02", "0202", "U", "ROL", "7701234000042",
     "Papel jumbo", 9800, 300},
    {"KIT01", "Kit de Aseo Basico", "Caja", "03", "0301", "C", "UND", "7701234000059", "Kit basico de aseo", 65000,
     25},
};

// The number is fixed here, not counted, because it goes into both the list (LIP) and its lines
// (RLP), and the relation between the two files matches on CNSLIP.
struct PriceList {
  long number;
  const char* code;
  const char* dependency;
  double factor;
};
const PriceList kPriceLists[] = {{1, "GENERAL", "Despacho", 1.0}, {2, "CONVENIOS", "Convenio", 0.9}};

const std::pair<const char*, const char*> kServices[] = {
    {"SRV01", "Aseo General de Instalaciones"},
    {"SRV02", "Limpieza de Fachadas y Vidrios"},
    {"SRV03", "Fumigacion y Control de Plagas"},
};

void addTrades(Loader& load) {
  long number = 0;
  for (const auto& t : kTrades)
    load.add(Access.OFI, OFI.OFILLAVE, [&] {
      // The loader runs this fill once per row, before it looks for the record, so the counter
      // also advances over rows already present. OPERARIO gets 2 even when it is the only row
      // missing.
      OFI.CNSOFI = ++number;
      OFI.OFICIO = t.code;
      OFI.DESCRIPCION = t.description;
      OFI.NRO_PLAZAS = t.posts;
      OFI.OCUPADAS = t.taken;
      OFI.NIVELOF = t.level;
    });
}

void addArticles(Loader& load) {
  long number = 0;
  for (const auto& a : kArticles)
    load.add(Access.ART, ART.ARTLLAVE, [&] {
      ART.CNSART = ++number;
      ART.COMPANIA = kCompany;
      ART.BODEGA = kWarehouse;
      ART.ARTICULO = a.code;
      ART.DESCRIPCION = a.description;
      ART.PRESENTACION = a.pack;
      ART.GRUPO = a.group;
      ART.SUBGRUPO = a.subgroup;
      ART.TIPO = a.kind;
      ART.ESTANTE = "A1";
      ART.UND = a.unit;
      ART.F_ULTTRANS = makeDate(3, 15, kYear);
      ART.IDALTERNA = a.alternateId;
      ART.DESCALTERNA = a.alternateDescription;
      ART.IVA = "19%";
    });
}

void addPrices(Loader& load) {
  for (const auto& l : kPriceLists)
    load.add(Access.LIP, LIP.LIPLLAVE0, [&] {
      LIP.CNSLIP = l.number;
      LIP.LISTA_PRECIOS = l.code;
      LIP.TIPO_DEPENDENCIA = l.dependency;
    });
  // One counter runs across both loops: INS001 takes 1 for the general list and 2 for the
  // agreements' list, and KIT01 ends with 9 and 10.
  long number = 0;
  for (const auto& a : kArticles)
    for (const auto& l : kPriceLists)
      load.add(Access.RLP, RLP.RLPLLAVE1, [&] {
        RLP.CNSRLP = ++number;
        RLP.CNSLIP = l.number;
        RLP.LISTA_PRECIOS = l.code;
        RLP.IDENTIFICADOR = a.code;
        RLP.CODIGO_ITEM = a.code;
        // For INS001 this gives 18500 in list 1 and 18500 x 0.9 = 16650 in list 2.
        RLP.PRECIO = a.price * l.factor;
        RLP.MONEDA_PATRON = "COP";
      });
}

// January to March: each month opens with what the previous one left; a tenth is used a month.
void addStock(Loader& load) {
  long number = 0;
  for (const auto& a : kArticles) {
    double opening = a.stock;
    for (int month = 1; month <= 3; ++month) {
      // The tenth is of the January stock, not of the month's opening, so usage stays level:
      // INS001 goes 120, 108, 96, 84. Quantities can be fractional, as KIT01 goes from 25 to 22.5.
      double left = opening - a.stock / 10;
      load.add(Access.SAI, SAI.SAILLAVE1, [&] {
        SAI.CNSSAI = ++number;
        SAI.COMPANIA = kCompany;
        SAI.BODEGA = kWarehouse;
        SAI.ANO = std::to_string(kYear);
        SAI.MES = twoDigits(month);
        SAI.ARTICULO = a.code;
        SAI.Q_INICIAL = opening;
        SAI.EXIST = left;
        // Stock is valued at 60% of the general price: INS001 opens January at 120 x 18500 x 0.6 =
        // 1332000 and closes it at 1198800.
        SAI.COSTO_I = opening * a.price * 0.6;
        SAI.COSTO = left * a.price * 0.6;
      });
      // This must follow the add, because the fill reads opening by reference while add runs.
      opening = left;
    }
  }
}

void addServices(Loader& load) {
  for (const auto& [code, description] : kServices)
    load.add(Access.MTD, MTD.MTDLLAVE, [&] {
      // The settings rows for the service lookups carry this same constant as their value, so both
      // sides change together.
      MTD.INDICE = kServiceTable;
      MTD.CODIGO = code;
      MTD.DESCRIPCION = description;
    });
}

}  // namespace

void addCatalogues(Loader& load) {
  addTrades(load);
  addArticles(load);
  addPrices(load);
  addStock(load);
  addServices(load);
}

}  // namespace qt1cv::demo
