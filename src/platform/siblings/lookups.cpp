// The sibling modules' lookup windows: plain select lists over one file each. They follow the
// windows' pattern (rights check, control rules, security keys): called to select, they show
// "&Seleccionar", and choosing a row leaves it in the file's record buffer with the answer
// completed; "Salir" answers cancelled.
#include "platform/siblings/lookups.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

struct SelectList {
  std::string caption;
  std::string procedure;
  RelationManager& file;
  const Key& order;  // typing on the list locates in it
  std::vector<ColumnState> columns;
  std::vector<Binding> fields;   // one per column
  std::function<bool()> filter;  // rows shown; empty: all
};

void runSelectList(const SelectList& s) {
  Window w(s.caption);
  w.addList("?Browse:1", s.columns);
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");

  WindowManager m(w, s.procedure);
  m.addFile(s.file);
  m.setControlNames({"?Select:2", "?Close"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", s.file.file());
  b.SetSelectControl("?Select:2");
  b.AddSortOrder(s.order);
  b.AddStepLocator();
  if (s.filter) b.SetFilter(s.filter);
  for (const Binding& f : s.fields) b.AddField(f);
  runProcedure(m);
}

}  // namespace

namespace pwlc0 {

void BRWPRO() {
  runSelectList({"Terceros",
                 "PWLC0:BRWPRO",
                 Relate.PRO,
                 PRO.PROLLAVE,
                 {{"Tercero", "", "@s20", 20}, {"Nombre", "", "@s40", 40}},
                 {PRO.IDTERCERO, PRO.NOMBRE},
                 {}});
}

void BRWTRC() {
  const std::string company = TRC.COMPANIA.clip();
  runSelectList({"Niveles de Estructura",
                 "PWLC0:BRWTRC",
                 Relate.TRC,
                 TRC.TRCLLAVE,
                 {{"Compañia", "", "@s20", 20}, {"Nivel", "", "@s20", 20}},
                 {TRC.COMPANIA, TRC.INDICE},
                 [company] { return sameText(TRC.COMPANIA.clip(), company); }});
}

}  // namespace pwlc0

namespace comun {

void BRWMTD() {
  runSelectList({"Tablas Maestras",
                 "COMUN:BRWMTD",
                 Relate.MTD,
                 MTD.MTDLLAVE,
                 {{"Codigo", "", "@s20", 20}, {"Descripcion", "", "@s40", 40}},
                 {MTD.CODIGO, MTD.DESCRIPCION},
                 [] { return sameText(MTD.INDICE.clip(), GLO.INDICEMTD.clip()); }});
}

}  // namespace comun

namespace tpol {

void BRWPLT() {
  runSelectList({"Politicas y Formatos",
                 "TPOL:BRWPLT",
                 Relate.PLT,
                 PLT.PLTLLAVE,
                 {{"Codigo", "", "@s8", 8}, {"Descripcion", "", "@s40", 40}, {"Tipo", "", "@s10", 10}},
                 {PLT.CODIGO, PLT.DESCRIPCION, PLT.TIPO},
                 [] { return sameText(PLT.TIPO.clip(), GLO.TIPOPLT.clip()); }});
}

}  // namespace tpol

}  // namespace qt1cv
