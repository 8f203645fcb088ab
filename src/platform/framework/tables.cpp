/*
 * Describes eight tables as fixed-width layouts, registers them with the database and keeps one
 * set of open files per thread for them. A layout is built on the first call of its function and
 * shared from then on. The record types take their layout from the same functions that
 * registration uses, so buffers and registered tables agree on columns and keys. The remaining
 * functions refuse a text too long for its column with a Spanish message, where a blank answer
 * means accepted.
 */
#include "platform/framework/tables.h"

#include "runtime/core/text.h"
#include "runtime/data/database.h"

namespace qt1cv::krf {

// A cstring width counts its terminator, so USUARIO holds 64 bytes of text. The figure given to
// build is the sum of the column widths, here 65 + 21 + 61 + 61 + 21 + 1 = 230; adding or resizing
// a column means changing that sum too.
const FileLayout& usersLayout() {
  static const FileLayout l = LayoutBuilder("KUSR")
                                  .cstring("USUARIO", 65)
                                  .cstring("GRUPO", kGroupWidth)
                                  .cstring("NOMBRE", 61)
                                  .cstring("EMPRESA", 61)
                                  .cstring("CIAUSR", kCompanyWidth)
                                  .byte("ADMIN")
                                  .key("USRLLAVE", {"USUARIO"})
                                  .build(65 + kGroupWidth + 61 + 61 + kCompanyWidth + 1);
  return l;
}

// GRUPO comes before PROCEDIMIENTO in the key, so the rights of one group within an application
// lie together in key order.
const FileLayout& rightsLayout() {
  static const FileLayout l = LayoutBuilder("KDER")
                                  .cstring("APLICACION", 21)
                                  .cstring("GRUPO", kGroupWidth)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .byte("A_ADI")
                                  .byte("A_MOD")
                                  .byte("A_BOR")
                                  .byte("A_VERONLY")
                                  .key("DERLLAVE", {"APLICACION", "GRUPO", "PROCEDIMIENTO"})
                                  .build(21 + kGroupWidth + 41 + 4);
  return l;
}

// Here GRUPO closes the key instead: the rules of one control lie together, group by group.
const FileLayout& controlRulesLayout() {
  static const FileLayout l = LayoutBuilder("KSCC")
                                  .cstring("APLICACION", 21)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .cstring("CONTROL", 42)
                                  .cstring("GRUPO", kGroupWidth)
                                  .cstring("MODO", 2)
                                  .cstring("LETRA", 2)
                                  .key("SCCLLAVE", {"APLICACION", "PROCEDIMIENTO", "CONTROL", "GRUPO"})
                                  .build(21 + 41 + 42 + kGroupWidth + 2 + 2);
  return l;
}

const FileLayout& fileSettingsLayout() {
  static const FileLayout l = LayoutBuilder("KSFL")
                                  .cstring("ARCHIVO", 42)
                                  .cstring("LLAVELOG", 19)
                                  .cstring("SEGC", 2)
                                  .cstring("SEGU", 2)
                                  .cstring("SEGT", 2)
                                  .key("SFLLLAVE", {"ARCHIVO"})
                                  .build(42 + 19 + 6);
  return l;
}

// The final 10 in the sum is the five two-byte columns NC to NM, each one character and its
// terminator.
const FileLayout& fieldRulesLayout() {
  static const FileLayout l = LayoutBuilder("KSFC")
                                  .cstring("ARCHIVO", 42)
                                  .cstring("CONTROL", 42)
                                  .cstring("GRUPO", kGroupWidth)
                                  .cstring("PROMPT", 21)
                                  .cstring("NC", 2)
                                  .cstring("NR", 2)
                                  .cstring("SR", 2)
                                  .cstring("NV", 2)
                                  .cstring("NM", 2)
                                  .key("SFCLLAVE", {"ARCHIVO", "CONTROL", "GRUPO"})
                                  .build(42 + 42 + kGroupWidth + 21 + 10);
  return l;
}

// The final 8 in the sum is FECHA and HORA, four bytes each. LLAVE leads the key, so the entries
// of one LLAVE run together by date and then time.
const FileLayout& auditLayout() {
  static const FileLayout l = LayoutBuilder("KLOG")
                                  .cstring("LLAVE", 19)
                                  .cstring("ARCHIVO", 42)
                                  .reserved("IMAGEN", 1500)
                                  .byte("ACCION")
                                  .cstring("USUARIO", 65)
                                  .longInt("FECHA")
                                  .longInt("HORA")
                                  .key("LOGLLAVE", {"LLAVE", "FECHA", "HORA"}, false)
                                  .build(19 + 42 + 1500 + 1 + 65 + 8);
  return l;
}

// The key covers every column, so a row says all it has to say by existing.
const FileLayout& hiddenRowsLayout() {
  static const FileLayout l = LayoutBuilder("KSFV")
                                  .cstring("GRUPO", kGroupWidth)
                                  .cstring("CLASE", 21)
                                  .cstring("CODIGO", 21)
                                  .key("SFVLLAVE", {"GRUPO", "CLASE", "CODIGO"})
                                  .build(kGroupWidth + 21 + 21);
  return l;
}

const FileLayout& procedureSettingsLayout() {
  static const FileLayout l = LayoutBuilder("KSPR")
                                  .cstring("APLICACION", 21)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .cstring("REGLAS", 2)
                                  .key("SPRLLAVE", {"APLICACION", "PROCEDIMIENTO"})
                                  .build(21 + 41 + 2);
  return l;
}

FrameworkFiles::FrameworkFiles() {
  for (FileManager* f :
       {&usersFile, &rightsFile, &controlRulesFile, &fileSettingsFile, &fieldRulesFile, &auditFile, &hiddenRowsFile})
    f->open();
  procedureSettingsFile.open();
}

// Members are destroyed in reverse order of declaration, so the file managers go before the record
// buffers they were built on. Keep the buffers declared first.
FrameworkFiles::~FrameworkFiles() = default;

FrameworkFiles& frameworkFiles() {
  // The first call in a thread builds the set and opens its files. The reference is good only
  // while that thread lives, and another thread gets buffers of its own.
  thread_local FrameworkFiles files;
  return files;
}

void registerFrameworkTables() {
  // The layouts are function statics, so their addresses outlive this list.
  for (const FileLayout* l : {&usersLayout(), &rightsLayout(), &controlRulesLayout(), &fileSettingsLayout(),
                              &fieldRulesLayout(), &auditLayout(), &hiddenRowsLayout()})
    Database::registerLayout(*l);
  Database::registerLayout(procedureSettingsLayout());
}

namespace {

std::string refusedName(std::size_t room, const std::string& value, const std::string& what) {
  std::size_t characters = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "año" is four
  // bytes but counts as 3.
  for (unsigned char c : value) characters += (c & 0xC0) != 0x80;
  return what + " " + value + " tiene " + std::to_string(characters) + " caracteres; caben " + std::to_string(room);
}

}  // namespace

std::string nameTooLong(std::size_t room, const std::string& value, const std::string& what) {
  return cutToWidth(value, room) == value ? std::string() : refusedName(room, value, what);
}

// Tried on a record of its own: the name fits when it reads back whole.
std::string nameTooLong(const Field& column, const std::string& value, const std::string& what) {
  Record probe(column.record().layout());
  probe.setText(column.index(), value);
  // Both sides are clipped, so trailing blanks alone never cause a refusal.
  if (clip(probe.text(column.index())) == clip(value)) return {};
  // A CString column gives one byte to its terminator: a width of 21 is reported as room for 20.
  std::size_t room = static_cast<std::size_t>(column.width()) - (column.desc().type == FieldType::CString ? 1 : 0);
  return refusedName(room, value, what);
}

// The argument order decides which message wins. The messages are all computed before the call, so
// a later check still runs when an earlier one has refused.
std::string firstRefusal(std::initializer_list<std::string> messages) {
  for (const auto& m : messages)
    if (!m.empty()) return m;
  return {};
}

}  // namespace qt1cv::krf
