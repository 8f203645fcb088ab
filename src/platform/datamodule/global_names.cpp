/*
 * Sets, checks and reads the globals of GLO by name and in text form. A static table ties each
 * name to a typed pointer into GLO; find looks the name up, and std::visit picks the overload for
 * the pointer's type, in Setter for writing and in Reader for reading. setGlobal and globalRefusal
 * both go through assign and differ only in its apply flag, so a check and a set judge a value by
 * the same rules. The values live in GLO, shared by all threads; the table is built on first use
 * and then only read.
 */
#include "platform/datamodule/global_names.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "platform/datamodule/globals.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

// A LONG that holds a day number or a clock value is read and written as a date or a time.
enum class LongForm { Number, Date, Time };
// The LONG globals share one C++ type, so the pointer alone cannot tell a date from a plain
// number; form carries the difference to Setter and Reader.
struct LongGlobal {
  SharedLong* value;
  LongForm form;
};
using GlobalRef = std::variant<SharedText*, SharedByte*, SharedShort*, LongGlobal, SharedReal*>;

struct NamedGlobal {
  const char* name;
  GlobalRef ref;
  bool setBySignOn = false;  // the signed-on user's own: never set from outside
};

// Names stand in capitals and without GLO:, because find compares them exactly with an upper-cased
// name. The order here is the order globalNames returns. A LONG goes in through n, d or t; the
// other types convert to the variant by their pointer type.
const std::vector<NamedGlobal>& table() {
  auto n = [](SharedLong& v) { return LongGlobal{&v, LongForm::Number}; };
  auto d = [](SharedLong& v) { return LongGlobal{&v, LongForm::Date}; };
  auto t = [](SharedLong& v) { return LongGlobal{&v, LongForm::Time}; };
  static const std::vector<NamedGlobal> globals = {
      {"CONVENIO", &GLO.CONVENIO},   {"CNV_D", &GLO.CNV_D},         {"CIAUSR", &GLO.CIAUSR, true},
      {"EMPRESA", &GLO.EMPRESA, true}, {"USUARIO", &GLO.USUARIO, true}, {"FECHA", d(GLO.FECHA)},
      {"HORA", t(GLO.HORA)},         {"ANO", &GLO.ANO},             {"MES", &GLO.MES},
      {"PRD", &GLO.PRD},             {"TREG", n(GLO.TREG)},         {"REGCPT", n(GLO.REGCPT)},
      {"F_CIERRE", d(GLO.F_CIERRE)}, {"PATHDLL", &GLO.PATHDLL},     {"IND_CONVENIO", &GLO.IND_CONVENIO},
      {"NMBEMP", &GLO.NMBEMP},       {"DSCCPT", &GLO.DSCCPT},       {"HRAINI", t(GLO.HRAINI)},
      {"HRAFNL", t(GLO.HRAFNL)},     {"HRATTL", t(GLO.HRATTL)},     {"NUMERO", n(GLO.NUMERO)},
      {"HORAS", &GLO.HORAS},         {"VARIABLE", &GLO.VARIABLE},   {"VALORES", &GLO.VALORES},
      {"TIPOPLT", &GLO.TIPOPLT},     {"BODEGA", &GLO.BODEGA},       {"INDICE", &GLO.INDICE},
      {"INDICEMTD", &GLO.INDICEMTD}, {"F_INICIAL", d(GLO.F_INICIAL)}, {"F_FINAL", d(GLO.F_FINAL)},
      {"W_VLR_LIQ", &GLO.W_VLR_LIQ}, {"W_HRS_LIQ", &GLO.W_HRS_LIQ}, {"TP_ITEM", &GLO.TP_ITEM},
      {"CNSCNVZ", n(GLO.CNSCNVZ)},   {"CNVCZ", n(GLO.CNVCZ)},       {"MESES", &GLO.MESES},
      {"NOMBRE", &GLO.NOMBRE}};
  return globals;
}

// The prefix is required: "glo:mes" becomes "GLO:MES" and matches MES, while "MES" alone gives
// null. The pointer stays valid, since the table is static and const.
const NamedGlobal* find(const std::string& name) {
  std::string wanted = upper(name);
  if (wanted.rfind("GLO:", 0) != 0) return nullptr;
  for (const auto& g : table())
    if (wanted.substr(4) == g.name) return &g;
  return nullptr;
}

const Picture& datePicture() {
  static const Picture picture = Picture::parse("@d6");
  return picture;
}

const Picture& timePicture() {
  static const Picture picture = Picture::parse("@t4");
  return picture;
}

template <typename T>
std::optional<T> wholeNumber(const std::string& text) {
  T n{};
  // from_chars takes no leading blank or plus sign and stops at the first character that does not
  // fit, so the end check refuses "12x" and "12.0"; a number too large for T is reported in ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Each form sets the global or says why not.
struct Setter {
  const std::string& name;
  const std::string& value;
  bool apply;  // false: only checked

  std::string operator()(SharedText* g) const {
    std::size_t width = characterCount(value);
    // A text that is too long is refused, not cut: GLO:MES holds 2 characters, so "123" leaves it
    // as it was.
    if (width > g->capacity())
      return name + " holds " + std::to_string(g->capacity()) + " characters; " + quoted(value) + " has " +
             std::to_string(width);
    if (apply) *g = value;
    return {};
  }
  // A whole number within the range of `Declared`, the global's type in the data module (a LONG
  // is 32 bits, whatever holds it here).
  template <typename Declared, typename T>
  std::string whole(SharedNumber<T>* g) const {
    // Read as long long first, so that the range test comes before the cast: 256 for a byte is
    // refused instead of wrapping to 0.
    auto n = wholeNumber<long long>(value);
    if (!n || *n < std::numeric_limits<Declared>::min() || *n > std::numeric_limits<Declared>::max())
      return name + " is a whole number from " + std::to_string(std::numeric_limits<Declared>::min()) + " to " +
             std::to_string(std::numeric_limits<Declared>::max()) + ", not " + quoted(value);
    if (apply) *g = static_cast<T>(*n);
    return {};
  }
  std::string operator()(SharedByte* g) const { return whole<unsigned char>(g); }
  std::string operator()(SharedShort* g) const { return whole<short>(g); }
  std::string operator()(LongGlobal g) const {
    if (g.form == LongForm::Number) return whole<std::int32_t>(g.value);
    const bool date = g.form == LongForm::Date;
    auto read = date ? datePicture().parseDate(value) : timePicture().parseTime(value);
    if (!read) return name + " is " + (date ? "a date dd/mm/yyyy" : "a time hh:mm") + ", not " + quoted(value);
    if (apply) *g.value = *read;
    return {};
  }
  std::string operator()(SharedReal* g) const {
    double d = 0;
    // Fixed notation leaves the e of "1e3" unread, so the end check refuses it; "inf" and "nan" do
    // parse and are caught by isfinite.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), d, std::chars_format::fixed);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !std::isfinite(d))
      return name + " is a number such as 12.5, not " + quoted(value);
    if (apply) *g = d;
    return {};
  }
};

struct Reader {
  std::string operator()(SharedText* g) const { return "\"" + g->clip() + "\""; }
  std::string operator()(SharedByte* g) const { return std::to_string(g->get()); }
  std::string operator()(SharedShort* g) const { return std::to_string(g->get()); }
  std::string operator()(LongGlobal g) const {
    long v = g.value->get();
    if (g.form == LongForm::Date) return v ? datePicture().formatDate(v) : "0";
    if (g.form == LongForm::Time) return v ? timePicture().formatTime(v) : "0";
    return std::to_string(v);
  }
  // The shortest text that reads back as the same number, as --global takes it.
  std::string operator()(SharedReal* g) const {
    // Room for every finite double in fixed notation: the largest has 309 digits, and the tiniest
    // need fewer than 340 characters.
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, g->get(), std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : std::string();
  }
};

}  // namespace

std::vector<std::string> globalNames() {
  std::vector<std::string> names;
  for (const auto& g : table()) names.push_back(std::string("GLO:") + g.name);
  return names;
}

namespace {

std::string assign(const std::string& name, const std::string& value, bool apply) {
  const NamedGlobal* g = find(name);
  if (!g) return "the data module has no global " + name;
  std::string shown = std::string("GLO:") + g->name;
  // Tested before the value is looked at, so every value is refused for these globals, in a check
  // as in a set.
  if (g->setBySignOn) return shown + " is the signed-on user's, set by the sign-on from the user's registration";
  return std::visit(Setter{shown, value, apply}, g->ref);
}

}  // namespace

std::string setGlobal(const std::string& name, const std::string& value) { return assign(name, value, true); }
std::string globalRefusal(const std::string& name, const std::string& value) { return assign(name, value, false); }

std::optional<std::string> globalText(const std::string& name) {
  const NamedGlobal* g = find(name);
  if (!g) return std::nullopt;
  return std::visit(Reader{}, g->ref);
}

}  // namespace qt1cv
