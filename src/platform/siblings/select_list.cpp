/*
 * Builds a lookup window from a SelectList, runs it and settles the record buffers afterwards. The
 * browse reads its rows into the same buffers that hold the caller's primed values, so
 * runSelectList copies them before anything is read. The primed code is also taken beforehand and
 * positions the list once the window manager has initialised. A completed answer leaves the chosen
 * row in the buffers; any other puts the copies back.
 */
#include "platform/siblings/select_list.h"

#include <algorithm>
#include <utility>

#include "runtime/core/text.h"
#include "runtime/data/record.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

constexpr int kWidestColumn = 40;  // characters; a longer text still shows whole in its cell

// A CString gives up one byte to its terminator: width 61 yields picture "@s60" in a column of 40,
// width 31 yields "@s30" in a column of 30. Other types get 12 characters and no picture.
ColumnState columnOf(const ListColumn& c) {
  const FieldDesc& d = c.field->desc();
  bool text = d.type == FieldType::CString || d.type == FieldType::String;
  int characters = text ? c.field->width() - (d.type == FieldType::CString ? 1 : 0) : 12;
  std::string picture = text ? "@s" + std::to_string(characters) : "";
  return {c.header, "", picture, std::min(characters, kWidestColumn)};
}

// The buffers the list reads into, as the caller left them, for a cancelled lookup.
class PrimedBuffers {
 public:
  explicit PrimedBuffers(const SelectList& s) {
    keep(s.file.file().buffer());
    for (const ListJoin& j : s.joins) keep(j.file->file().buffer());
  }
  void restore() {
    for (auto& [record, image] : saved_) record->setImage(image);
  }

 private:
  void keep(Record& r) { saved_.emplace_back(&r, r.image()); }
  std::vector<std::pair<Record*, std::vector<unsigned char>>> saved_;
};

// The code the caller primed: by default the key's first component after the bounds, as text.
std::string primedCode(const SelectList& s) {
  if (s.primedCode) return s.primedCode->clip();
  const auto& fields = s.order.desc().fields;
  // With every key component bound there is none left to open at.
  if (s.bounds.size() >= fields.size()) return "";
  return clip(s.file.file().buffer().text(fields[s.bounds.size()]));
}

// The list opens at the first row at or after the code the caller primed (a mistyped code shows
// its neighbours).
class LookupManager : public WindowManager {
 public:
  LookupManager(Window& window, const std::string& procedure, std::string code)
      : WindowManager(window, procedure), code_(std::move(code)) {}
  // Set after construction because the browse needs the manager for its own constructor; it must
  // be done before the procedure runs.
  void setBrowse(BrowseClass& browse) { browse_ = &browse; }
  Level Init() override {
    Level l = WindowManager::Init();
    if (l == Level::Benign && browse_ && !code_.empty()) browse_->Locate(code_);
    return l;
  }

 private:
  std::string code_;
  BrowseClass* browse_ = nullptr;
};

}  // namespace

Value primedOr(const Field& field, const std::string& fallback) {
  return field.clip().empty() ? Value{fallback} : field.record().value(field.index());
}

void runSelectList(const SelectList& s) {
  PrimedBuffers callers(s);
  std::vector<ColumnState> columns;
  for (const ListColumn& c : s.columns) columns.push_back(columnOf(c));

  Window w(s.caption);
  w.addList("?Browse:1", columns);
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");

  LookupManager m(w, s.procedure, primedCode(s));
  m.addFile(s.file);
  for (const ListJoin& j : s.joins) m.addFile(*j.file);
  m.setControlNames({"?Select:2", "?Close"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", s.file.file());
  b.SetSelectControl("?Select:2");
  b.AddSortOrder(s.order);
  b.AddStepLocator();
  // Each closure holds its own copy of the value, as the field's buffer changes while rows are
  // read.
  for (const ListBound& bound : s.bounds) b.AddRange(*bound.field, [v = bound.value] { return v; });
  if (s.filter) b.SetFilter(s.filter);
  for (const ListJoin& j : s.joins) b.AddJoin(j.file->file(), *j.key, j.links);
  for (const ListColumn& c : s.columns) b.AddField(*c.field);
  m.setBrowse(b);
  if (runProcedure(m) != RequestCompleted) callers.restore();
}

void runCodeList(const std::string& caption, const std::string& procedure, RelationManager& file, const Key& key,
                 ListColumn code, Field& description) {
  runSelectList({caption, procedure, file, key, {std::move(code), {"Descripcion", description}}});
}

}  // namespace qt1cv
