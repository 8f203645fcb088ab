/*
 * Turns the text a user types under each list column into one SQL condition, and refuses text that
 * cannot be asked. splitOperator cuts the comparison off the front, the field's type picks the
 * number or the text check, and queryCondition builds SQL only when queryRefusal returns blank.
 * The browse calls condition() as a filter, so a changed query shows once the browse is reset. Ask
 * edits copies of the texts and takes them into values_, which is keyed by column header, as the
 * saved form is too.
 */
#include "runtime/ui/query.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/core/codepage.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// The operator a query text starts with, and the rest of it.
std::pair<std::string, std::string> splitOperator(const std::string& typed) {
  std::string t = trim(typed);
  // The two-character operators come before their first characters: with "<" ahead, "<=5" would
  // split into "<" and "=5". As it stands, ">= 5" gives ">=" and "5".
  for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
    if (t.rfind(op, 0) == 0) return {op, trim(t.substr(std::string(op).size()))};
  return {"", t};
}

// A number in plain decimal notation: a sign, digits, a point and more digits ("-12.50", "7",
// ".5"), kept as its digits without the zeros that add nothing on either side.
struct DecimalText {
  bool negative = false;
  std::string whole;     // without leading zeros
  std::string fraction;  // without trailing zeros
};

// "-012.50" gives negative, whole "12" and fraction "5"; "0" leaves both parts empty, which
// readers take as zero. Exponents, blanks inside and thousands separators give nullopt.
std::optional<DecimalText> decimalText(const std::string& s) {
  DecimalText d;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  bool point = false, digit = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !point) {
      point = true;
      continue;
    }
    // A second point ends here as well, since the branch above takes only the first.
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    digit = true;
    (point ? d.fraction : d.whole) += s[i];
  }
  // Refuses the empty text, "-" and ".", which pass the loop without a digit.
  if (!digit) return std::nullopt;
  d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
  // For an empty fraction or one of zeros only, npos + 1 wraps to 0 and the whole string goes;
  // "50" becomes "5".
  d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
  return d;
}

std::string doesNotFit(const std::string& header, const std::string& value, const std::string& holds) {
  return "El valor " + value + " no cabe en la columna " + header + ": admite " + holds;
}

// A whole number of the field's range [low, high].
std::string wholeRefusal(const std::string& header, const std::string& value, const DecimalText& d, long long low,
                         long long high) {
  // Trailing zeros are gone by now, so "7.00" counts as whole and only a value like "7.5" is
  // refused.
  if (!d.fraction.empty())
    return "La columna " + header + " admite solo números enteros: escriba " + value + " sin decimales";
  const std::string range = "de " + std::to_string(low) + " a " + std::to_string(high);
  // Eighteen digits fit a long long; a much longer text would make std::stoll throw, so the length
  // is checked before the conversion.
  if (d.whole.size() > 18) return doesNotFit(header, value, range);
  const long long magnitude = d.whole.empty() ? 0 : std::stoll(d.whole);
  const long long v = d.negative ? -magnitude : magnitude;
  return v < low || v > high ? doesNotFit(header, value, range) : std::string();
}

std::string numberRefusal(const std::string& header, const FieldDesc& field, const std::string& value) {
  const auto d = decimalText(value);
  if (!d)
    return "\"" + value + "\" no es un número: escriba en la columna " + header +
           " un número decimal, como 125 o -12.50";
  constexpr long long kLongLow = std::numeric_limits<std::int32_t>::min();
  constexpr long long kLongHigh = std::numeric_limits<std::int32_t>::max();
  switch (field.type) {
    case FieldType::Byte: return wholeRefusal(header, value, *d, 0, 255);
    case FieldType::Short: return wholeRefusal(header, value, *d, -32768, 32767);
    case FieldType::Decimal: {
      // The digits are counted as text, without rounding. Precision 7 and scale 2 leave 5 whole
      // digits: "12345.67" fits, "123456" and "1.234" do not.
      const std::size_t whole = static_cast<std::size_t>(field.precision - field.scale);
      if (d->whole.size() <= whole && d->fraction.size() <= static_cast<std::size_t>(field.scale)) return {};
      return doesNotFit(header, value, std::to_string(whole) + " cifras enteras y " + std::to_string(field.scale) +
                                           " decimales");
    }
    case FieldType::Real:
      // What a double holds: up to 308 whole digits.
      return d->whole.size() > 308 ? doesNotFit(header, value, "números de hasta 308 cifras enteras") : std::string();
    default: return wholeRefusal(header, value, *d, kLongLow, kLongHigh);  // LONG, DATE, TIME
  }
}

bool holdsText(const FieldDesc& field) {
  return field.type == FieldType::CString || field.type == FieldType::String || field.type == FieldType::Reserved;
}

std::string textRefusal(const std::string& header, const std::string& value) {
  if (!isUtf8(value))
    return "El texto de la columna " + header + " no es texto válido: bórrelo y escríbalo de nuevo";
  const auto bad = firstUnstorable(value);
  if (!bad) return {};
  if (*bad == std::string(1, '\0')) return "El texto de la columna " + header + " contiene un carácter nulo: quítelo";
  return "El texto de la columna " + header + " contiene el carácter \"" + *bad +
         "\", que ninguna fila puede tener: quítelo";
}

// The LIKE pattern of "contains `value`": its own "%", "_" and the escape character stand for
// themselves (ESCAPE '!', which both databases read alike).
std::string containsPattern(const std::string& value) {
  std::string out = "%";
  for (char c : value) {
    // "50%" becomes "%50!%%": the middle "%" is a plain character, the outer two are wildcards.
    if (c == '%' || c == '_' || c == '!') out += '!';
    out += c;
  }
  return out + "%";
}

// "name=text" lines joined by '\t' for the INI entry; tabs and newlines cannot be typed into an entry.
std::string serialized(const std::map<std::string, std::string>& values) {
  // Blank texts are left out, so a query without any text is saved as an empty string. The map's
  // order makes the pairs come out sorted by header.
  std::string out;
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
    std::size_t eq = item.find('=');
    // The split is at the first "=", so a value may start with an operator: "Oficio=>=5" gives
    // "Oficio" and ">=5". An item without "=" is skipped, and the last of two equal headers wins.
    if (eq != std::string::npos) out[item.substr(0, eq)] = item.substr(eq + 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Numbered by position in columns(), from 1: index 0 is "?Query:1". Skipped list columns leave no
// gap, so the number may differ from the list's column number.
std::string entryName(std::size_t column) { return "?Query:" + std::to_string(column + 1); }

}  // namespace

std::string queryRefusal(const std::string& header, const FieldDesc& field, const std::string& typed) {
  const std::string value = splitOperator(typed).second;
  // An operator with nothing after it, such as "<>", is not refused; queryCondition gives no
  // condition for it.
  if (value.empty()) return {};
  return holdsText(field) ? textRefusal(header, value) : numberRefusal(header, field, value);
}

SqlText queryCondition(const std::string& column, const FieldDesc& field, const std::string& typed) {
  auto [op, value] = splitOperator(typed);
  // setValues and load fill values_ without any check, so a text that cannot be asked is dropped
  // here. The column serves as the header only for the message, which is discarded.
  if (value.empty() || !queryRefusal(column, field, typed).empty()) return {};
  // The check above has passed, so the text to be cast is a plain decimal number. "12" without an
  // operator asks for equality.
  if (!holdsText(field))
    return SqlText(column) + " " + (op.empty() ? "=" : op) + " CAST(" + SqlText::literal(value) + " AS NUMERIC)";
  if (op.empty())
    return SqlText("UPPER(") + column + ") LIKE " + SqlText::literal(containsPattern(upper(value))) + " ESCAPE '!'";
  // With an operator the text is compared as typed, without the upper-casing of the "contains"
  // form.
  return SqlText(column) + " " + op + " " + SqlText::literal(value);
}

QueryListClass::QueryListClass(WindowManager& manager, BrowseClass& browse, INIClass& ini, std::string family,
                               std::string button)
    : manager_(manager), browse_(browse), ini_(ini), family_(std::move(family)), button_(std::move(button)) {
  manager_.addComponent(*this);
  // The function captures `this`, so the object must stay alive and at its address as long as the
  // browse may call it. It reads values_ at each call, so a changed query needs no new
  // registration.
  browse_.AddSqlFilter([this] { return condition(); });
}

std::vector<QueryListClass::Column> QueryListClass::columns() const {
  std::vector<Column> out;
  std::vector<ColumnState> shown = manager_.window().columns(browse_.list());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // columnField counts columns from 1. Columns without a field of the file and columns of width
    // 0 are passed over, which also makes every Column::field a valid start for the casts to an
    // index.
    int field = browse_.columnField(static_cast<int>(i) + 1);
    if (field >= 0 && shown[i].width > 0) out.push_back({clip(shown[i].header), field});
  }
  return out;
}

void QueryListClass::setValues(std::map<std::string, std::string> values) { values_ = std::move(values); }

SqlText QueryListClass::condition() const {
  SqlText out;
  const Record& rec = browse_.file().buffer();
  // Only columns shown now count: a text kept for a column that has since been hidden adds
  // nothing. Two texts give "A AND B", none gives an empty condition.
  for (const Column& c : columns()) {
    auto it = values_.find(c.header);
    if (it == values_.end()) continue;
    const FieldDesc& field = rec.layout().fields[static_cast<std::size_t>(c.field)];
    SqlText one = queryCondition(rec.layout().prefix + "." + field.name, field, it->second);
    if (one.empty()) continue;
    out = out.empty() ? one : out + " AND " + one;
  }
  return out;
}

// Reading and writing both pass the name through clip, so the same typed name reaches the same
// entry.
std::string QueryListClass::saved(const std::string& name) const { return ini_.Fetch(family_, clip(name)); }
void QueryListClass::save(const std::string& name) const { ini_.Update(family_, clip(name), serialized(values_)); }
void QueryListClass::load(const std::string& name) { values_ = parsed(saved(name)); }

// The first text of the dialog the database cannot be asked is shown, with the focus on it.
bool QueryListClass::acceptable(Window& w, const std::vector<Column>& cols, const std::vector<std::string>& typed) const {
  const Record& rec = browse_.file().buffer();
  // `typed` runs parallel to `cols`: typed[i] is the text for cols[i], and entryName(i) its entry.
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const FieldDesc& field = rec.layout().fields[static_cast<std::size_t>(cols[i].field)];
    const std::string why = queryRefusal(cols[i].header, field, typed[i]);
    if (why.empty()) continue;
    messageOf(w, why, "Buscar", Icon::Exclamation);
    w.select(entryName(i));
    return false;
  }
  return true;
}

bool QueryListClass::Ask() {
  std::vector<Column> cols = columns();
  std::vector<std::string> typed;
  for (const Column& c : cols) typed.push_back(values_.count(c.header) ? values_.at(c.header) : std::string());
  std::string name;
  Window w("Buscar");
  // Each entry is bound to the string itself. `typed` is therefore filled completely before the
  // first entry is made; growing it later could move the strings away from their entries.
  auto entry = [&w](const std::string& prompt, const std::string& control, std::string& value) {
    w.addPrompt(control + ":Prompt", prompt, control);
    w.addEntry(control, Binding(value), "@s40");
  };
  for (std::size_t i = 0; i < cols.size(); ++i) entry(cols[i].header, entryName(i), typed[i]);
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
    // Brings the entries' contents into `typed` and `name` before any button below reads them.
    w.update();
    // Replaces the query as a whole, so texts of columns not in this dialog are dropped.
    auto take = [&] {
      values_.clear();
      for (std::size_t i = 0; i < cols.size(); ++i) values_[cols[i].header] = typed[i];
    };
    if (w.is(EventKind::Accepted, "?OK")) {
      if (!acceptable(w, cols, typed)) continue;
      take();
      ok = true;
      break;
    }
    // The comma puts both calls under the condition. save writes values_, so take has to fill it
    // first.
    if (w.is(EventKind::Accepted, "?Query:Save") && !isBlank(name)) take(), save(name);
    if (w.is(EventKind::Accepted, "?Query:Load") && !isBlank(name)) {
      load(name);
      // A column the loaded query does not name gets an empty entry, so nothing of the earlier
      // typing is mixed in.
      for (std::size_t i = 0; i < cols.size(); ++i) typed[i] = values_.count(cols[i].header) ? values_[cols[i].header] : "";
      w.display();
    }
    if (w.is(EventKind::Accepted, "?Query:Clear")) {
      for (auto& t : typed) t.clear();
      w.display();
    }
  }
  w.close();
  return ok;
}

// The button's event is answered with Notify even when the dialog was cancelled; only an accepted
// query resets the browse, which then asks condition() again.
Level QueryListClass::TakeEvent() {
  if (!manager_.accepted(button_)) return Level::Benign;
  if (Ask()) {
    browse_.Reset(true);
    manager_.window().display();
  }
  return Level::Notify;
}

}  // namespace qt1cv
