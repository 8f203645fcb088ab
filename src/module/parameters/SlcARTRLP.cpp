// Qt1cv:SlcARTRLP, "Precios Por  Articulo": the article lookup. It lists the articles of the
// user's company in the current warehouse in five orders, and under them the prices of the
// highlighted article per price list and its stock balances per year and month. With the fixed
// list switched on (configuration variable PAF:TIPOLISTA 'F', either case) only the prices of the
// list PAF:LISTA are shown. Called to select (the article forms) it leaves the chosen article in
// the ART buffer. It reads and never writes.
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// The fixed price list of the dispatches, read once per opening.
struct FixedList {
  // Both strings stay empty until the window's opened handler fills them.
  std::string type;  // PAF:TIPOLISTA, up to 4 characters
  std::string code;  // PAF:LISTA, up to 20 characters
  // Trailing blanks and case do not matter, but the whole value must be the one letter: "f "
  // switches the fixed list on, while "Fija" becomes "FIJA" and leaves it off.
  bool on() const { return upper(clip(type)) == "F"; }
};

// Takes its input from the ART buffer instead of an argument, which lets it serve as the computed
// "Tipo" column. Any other type, blank included, reads "Indefinido".
std::string kindText() {
  if (ART.TIPO == "U") return "Unico";
  if (ART.TIPO == "C") return "Compuesto";
  return "Indefinido";
}

// Builds one tab with its entry field per table row. The entry names must match those given to
// addArticleOrder and setControlNames in SlcARTRLP, or the locators lose their controls.
void articleTabs(Window& w) {
  struct Tab {
    const char* text;
    const char* prompt;
    const char* entry;
    Field& field;
    const char* picture;
  };
  const Tab tabs[] = {{"Por Descripción", "&Descripción:", "?ART:DESCRIPCION", ART.DESCRIPCION, "@s60"},
                      {"Por Artículo", "&Artículo:", "?ART:ARTICULO", ART.ARTICULO, "@s16"},
                      {"Por Presentacion", "Presentacion :", "?ART:PRESENTACION", ART.PRESENTACION, "@s80"},
                      {"Por Descripcion Alterna", "Descripcion Alterna :", "?ART:DESCALTERNA", ART.DESCALTERNA, "@s80"},
                      {"Por Identificacion Alterna", "Identificacion Alterna :", "?ART:IDALTERNA", ART.IDALTERNA,
                       "@s20"}};
  w.addSheet("?CurrentTab");
  int n = 0;
  for (const Tab& t : tabs) {
    // The number is raised before use, so the rows become ?Tab:1 to ?Tab:5 in table order.
    // childTabs continues with ?Tab:6 and ?Tab:7, so a sixth row here would clash with it, and
    // reordering rows changes which sort order belongs to which tab.
    std::string tab = "?Tab:" + std::to_string(++n);
    w.addTab(tab, t.text, "?CurrentTab");
    addPromptedEntry(w, t.prompt, t.entry, t.field, t.picture, tab);
  }
}

// The second sheet holds the two lists that depend on the highlighted article. The price and
// balance browses in SlcARTRLP find them by the names ?List:2, ?List and ?Sheet2, and fill the
// columns in the order given here.
void childTabs(Window& w) {
  w.addSheet("?Sheet2");
  w.addTab("?Tab:6", "Precios", "?Sheet2");
  w.addList("?List:2", {{"Lista", "", "", 20},
                        {"Precio", "", "@n15.2", 15, Align::Right},
                        {"Moneda", "", "@s3", 3},
                        {"TIPO PED", "", "@s1", 8}})
      .in("?Tab:6");
  w.addTab("?Tab:7", "Saldos Por Articulo", "?Sheet2");
  w.addList("?List", {{"Año", "", "@N04", 4},
                      {"Mes", "", "@n02", 3},
                      {"Cantidad Inicial", "", "@n-12.2", 12, Align::Right},
                      {"Existencia Periodo", "", "@n-12.2", 12, Align::Right},
                      {"Costo_Inicial", "", "@n-14.2", 14, Align::Right},
                      {"Costo Período", "", "@n-14.2", 14, Align::Right}})
      .in("?Tab:7");
}

// Adds one sort order with its own locator and limits. The locator and ranges follow AddSortOrder
// because they belong to the order just added, so each order must repeat the company and warehouse
// limits; one without them would list other companies' articles. The limits are functions, so they
// read GLO when evaluated and not at set-up.
void addArticleOrder(BrowseClass& b, const Key& key, const char* entry) {
  b.AddSortOrder(key);
  b.AddEntryLocator(entry);
  b.AddRange(ART.COMPANIA, [] { return Value{GLO.CIAUSR.clip()}; });
  b.AddRange(ART.BODEGA, [] { return Value{GLO.BODEGA.clip()}; });
}

}  // namespace

void SlcARTRLP() {
  Window w("Precios Por  Articulo");
  w.setHelp("Pwlc1:SlcARTSAI");
  w.addString("?GLO:BODEGA", GLO.BODEGA, "@s2");
  w.addList("?Browse:1", {{"Descripción", "", "@s60", 60},
                          {"Artículo", "", "@s16", 16},
                          {"Presentacion", "", "@s40", 40},
                          {"Descripcion", "ALTERNAS", "@s80", 40},
                          {"Identificacion", "ALTERNAS", "@s20", 20},
                          {"Grupo", "", "@s2", 5},
                          {"SubGrupo", "", "@s4", 8},
                          {"Estante", "", "@s2", 7},
                          {"Iva", "", "@s16", 16},
                          {"Tipo", "", "@s10", 10},
                          {"Fecha de Ultima Transaccion", "", "@d6.", 10},
                          {"Unidad", "", "@s4", 6}});
  articleTabs(w);
  childTabs(w);
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, "Qt1cv:SlcARTRLP");
  FixedModuleWindow furniture(m);
  m.addFile(Relate.ART);
  m.addFile(Relate.LIP);
  m.setControlNames({"?Select:2", "?Close", "?ART:DESCRIPCION", "?ART:ARTICULO", "?ART:PRESENTACION",
                     "?ART:DESCALTERNA", "?ART:IDALTERNA", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass articles(m, "?Browse:1", Access.ART);
  articles.SetSelectControl("?Select:2");
  // The orders are added in tab sequence from tab 2, with the one for tab 1 last because it also
  // serves as the fallback. A new order therefore goes before the last one, in step with its tab.
  addArticleOrder(articles, ART.ARTLLAVE, "?ART:ARTICULO");         // tab 2
  addArticleOrder(articles, ART.ARTLLAVE8, "?ART:PRESENTACION");    // tab 3
  addArticleOrder(articles, ART.ARTLLAVE4, "?ART:DESCALTERNA");     // tab 4
  addArticleOrder(articles, ART.ARTLLAVE3, "?ART:IDALTERNA");       // tab 5
  addArticleOrder(articles, ART.ARTLLAVE5, "?ART:DESCRIPCION");     // tab 1 and any other
  // The fields fill the twelve columns of ?Browse:1 by position, so both lists must change
  // together; kindText is tenth, under "Tipo".
  for (Binding f : {Binding(ART.DESCRIPCION), Binding(ART.ARTICULO), Binding(ART.PRESENTACION),
                    Binding(ART.DESCALTERNA), Binding(ART.IDALTERNA), Binding(ART.GRUPO), Binding(ART.SUBGRUPO),
                    Binding(ART.ESTANTE), Binding(ART.IVA), Binding::computed(kindText), Binding(ART.F_ULTTRANS),
                    Binding(ART.UND)})
    articles.AddField(f);

  // Declared before the price browse, whose filter keeps a reference to it, so it is destroyed
  // after that browse.
  FixedList fixed;
  BrowseClass prices(m, "?List:2", Access.RLP);
  prices.SetSheet("?Sheet2");
  prices.AddSortOrder(RLP.RLPLLAVE1);
  prices.AddStepLocator();
  // Prices are tied to the article code alone, unlike the balances below, which also match company
  // and warehouse.
  prices.AddRange(RLP.IDENTIFICADOR, ART.ARTICULO);
  // With the fixed list off every price passes. With type "F" and code "L01", just the rows whose
  // list is L01 remain. The capture is by reference, so the filter sees the values read later,
  // when the window opens.
  prices.SetFilter([&fixed] { return !fixed.on() || RLP.LISTA_PRECIOS == fixed.code; });
  // Reads the price list's own record for each row, needed for the fourth column,
  // LIP.TIPO_DEPENDENCIA.
  prices.AddDisplayLookup(Access.LIP, LIP.LIPLLAVE0, LIP.CNSLIP, RLP.CNSLIP);
  for (Binding f : {Binding(RLP.LISTA_PRECIOS), Binding(RLP.PRECIO), Binding(RLP.MONEDA_PATRON),
                    Binding(LIP.TIPO_DEPENDENCIA)})
    prices.AddField(f);

  BrowseClass balances(m, "?List", Access.SAI);
  balances.SetSheet("?Sheet2");
  balances.AddSortOrder(SAI.SAILLAVE1);
  balances.AddStepLocator();
  // The three limits come from the ART buffer, so the balances follow the highlighted article.
  balances.AddRange(SAI.COMPANIA, ART.COMPANIA);
  balances.AddRange(SAI.BODEGA, ART.BODEGA);
  balances.AddRange(SAI.ARTICULO, ART.ARTICULO);
  for (Binding f : {Binding(SAI.ANO), Binding(SAI.MES), Binding(SAI.Q_INICIAL), Binding(SAI.EXIST),
                    Binding(SAI.COSTO_I), Binding(SAI.COSTO)})
    balances.AddField(f);

  // Puts the user's company and the current warehouse in the ART buffer, which the balance ranges
  // read, and loads the fixed-list settings. Reading them here means a changed setting takes
  // effect the next time the lookup is opened.
  m.onOpened([&fixed] {
    ART.COMPANIA = GLO.CIAUSR.clip();
    ART.BODEGA = GLO.BODEGA.clip();
    fixed.type = cutToWidth(LEERVSV("PAF:TIPOLISTA", 0, "Manejar lista fija para Despachos, F fija", "Alfanumerica", ""), 4);
    fixed.code = cutToWidth(LEERVSV("PAF:LISTA", 0, "Codigo de la lista fija para Despachos", "Alfanumerica", ""), 20);
  });
  // Runs last, once the browses and the opened handler are in place; they are locals that refer to
  // one another, so the window has to run while this function is still active.
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCARTRLP@F", SlcARTRLP);

}  // namespace qt1cv
