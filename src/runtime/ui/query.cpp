/*
 * Lets the user filter a browse by typing a text per visible column, and keeps named sets of those
 * texts in the INI file. Ask fills values_, keyed by column header; condition(), registered with
 * the browse as a filter, turns them into SQL joined by AND. TakeEvent ties the two together: when
 * the button is accepted and the dialog confirmed, it resets the browse.
 */
#include "runtime/ui/query.h"

#include <cstdlib>

#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// The operator a query text starts with, and the rest of it.
std::pair<std::string, std::string> splitOperator(const std::string& typed) {
  std::string t = trim(typed);
  // Two-character operators come first; otherwise "<=5" would split into "<" and "=5".
  for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
    if (t.rfind(op, 0) == 0) return {op, trim(t.substr(std::string(op).size()))};
  return {"", t};
}

bool isNumber(const std::string& s) {
  // On an empty text strtod stops at the terminator at once, which the last test would take for a
  // number.
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

// "name=text" lines joined by '\t' for the INI entry; tabs and newlines cannot be typed into an entry.
std::string serialized(const std::map<std::string, std::string>& values) {
  std::string out;
  // Blank texts are left out, so a column missing from a saved query simply has no condition.
  for (const auto& [k, v] : values)
    if (!isBlank(v)) out += (out.empty() ? "" : "\t") + k + "=" + v;
  return out;
}

std::map<std::string, std::string> parsed(const std::string& text) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\t', start);
    std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Only the first '=' separates, so "Saldo=>=100" gives the header "Saldo" and the text
    // ">=100".
    std::size_t eq = item.find('=');
    if (eq != std::string::npos) out[item.substr(0, eq)] = item.substr(eq + 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

// An empty result means no condition, as for an operator alone or a non-number in a numeric
// column. In a text column, "perez" searches for %PEREZ% in any case, while "=Perez" compares the
// value exactly as typed.
SqlText queryCondition(const std::string& column, bool text, const std::string& typed) {
  auto [op, value] = splitOperator(typed);
  if (value.empty()) return {};
  if (!text) {
    if (!isNumber(value)) return {};
    return SqlText(column) + " " + (op.empty() ? "=" : op) + " CAST(" + SqlText::literal(value) + " AS NUMERIC)";
  }
  if (op.empty()) return SqlText("UPPER(") + column + ") LIKE " + SqlText::literal("%" + upper(value) + "%");
  return SqlText(column) + " " + op + " " + SqlText::literal(value);
}

QueryListClass::QueryListClass(WindowManager& manager, BrowseClass& browse, INIClass& ini, std::string family,
                               std::string button)
    : manager_(manager), browse_(browse), ini_(ini), family_(std::move(family)), button_(std::move(button)) {
  manager_.addComponent(*this);
  // The filter captures this object, so it must still exist whenever the browse evaluates the
  // filter.
  browse_.AddSqlFilter([this] { return condition(); });
}

std::vector<QueryListClass::Column> QueryListClass::columns() const {
  std::vector<Column> out;
  std::vector<ColumnState> shown = manager_.window().columns(browse_.list());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The browse counts columns from 1, the vector from 0. Columns without a field or with zero
    // width are skipped, so hiding a column also drops its condition.
    int field = browse_.columnField(static_cast<int>(i) + 1);
    if (field >= 0 && shown[i].width > 0) out.push_back({clip(shown[i].header), field});
  }
  return out;
}

void QueryListClass::setValues(std::map<std::string, std::string> values) { values_ = std::move(values); }

SqlText QueryListClass::condition() const {
  SqlText out;
  const Record& rec = browse_.file().buffer();
  for (const Column& c : columns()) {
    // Matching by header keeps a text with its column when the columns are reordered; headers that
    // are equal share one text.
    auto it = values_.find(c.header);
    if (it == values_.end()) continue;
    const std::string& name = rec.layout().fields[static_cast<std::size_t>(c.field)].name;
    SqlText one = queryCondition(rec.layout().prefix + "." + name, rec.isTextField(c.field), it->second);
    if (one.empty()) continue;
    out = out.empty() ? one : out + " AND " + one;
  }
  return out;
}

// Saving and loading both clip the name, so trailing blanks from the entry do not make a different
// query.
std::string QueryListClass::saved(const std::string& name) const { return ini_.Fetch(family_, clip(name)); }
void QueryListClass::save(const std::string& name) const { ini_.Update(family_, clip(name), serialized(values_)); }
void QueryListClass::load(const std::string& name) { values_ = parsed(saved(name)); }

bool QueryListClass::Ask() {
  std::vector<Column> cols = columns();
  std::vector<std::string> typed;
  // All texts are in place before the entries are bound to them; growing the vector later would
  // move the strings.
  for (const Column& c : cols) typed.push_back(values_.count(c.header) ? values_.at(c.header) : std::string());
  std::string name;
  Window w("Buscar");
  auto entry = [&w](const std::string& prompt, const std::string& control, std::string& value) {
    w.addPrompt(control + ":Prompt", prompt, control);
    w.addEntry(control, Binding(value), "@s40");
  };
  for (std::size_t i = 0; i < cols.size(); ++i) entry(cols[i].header, "?Query:" + std::to_string(i + 1), typed[i]);
  entry("Consulta :", "?Query:Name", name);
  w.addButton("?Query:Load", "&Cargar");
  w.addButton("?Query:Save", "&Guardar");
  w.addButton("?Query:Clear", "&Limpiar");
  w.addButton("?OK", "&Aceptar");
  w.addButton("?Cancel", "&Cancelar");
  w.open();
  bool ok = false;
  while (w.accept()) {
    if (w.is(EventKind::CloseWindow) || w.is(EventKind::Accepted, "?Cancel")) break;
    if (w.event().kind != EventKind::Accepted) continue;
    // Brings the entries' contents into typed and name before any button handling reads them.
    w.update();
    auto take = [&] {
      // Starting from an empty map discards texts of columns no longer shown.
      values_.clear();
      for (std::size_t i = 0; i < cols.size(); ++i) values_[cols[i].header] = typed[i];
    };
    if (w.is(EventKind::Accepted, "?OK")) {
      take();
      ok = true;
      break;
    }
    if (w.is(EventKind::Accepted, "?Query:Save") && !isBlank(name)) take(), save(name);
    if (w.is(EventKind::Accepted, "?Query:Load") && !isBlank(name)) {
      load(name);
      for (std::size_t i = 0; i < cols.size(); ++i) typed[i] = values_.count(cols[i].header) ? values_[cols[i].header] : "";
      w.display();
    }
    // Clears only the entries; values_ keeps its texts until "Aceptar" or "Guardar" takes the
    // blanks.
    if (w.is(EventKind::Accepted, "?Query:Clear")) {
      for (auto& t : typed) t.clear();
      w.display();
    }
  }
  w.close();
  return ok;
}

Level QueryListClass::TakeEvent() {
  if (!manager_.accepted(button_)) return Level::Benign;
  if (Ask()) {
    browse_.Reset(true);
    manager_.window().display();
  }
  // Returned whether the dialog was confirmed or cancelled; any other event gets Benign above.
  return Level::Notify;
}

}  // namespace qt1cv
