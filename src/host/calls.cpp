/*
 * Turns a requested procedure call into a checked PreparedCall, makes it, and records what it left
 * behind. prepareCall comes first: it resolves the name, converts the text arguments to the types
 * encoded in the exported name, and tries out the fetches and queue entries, so that their
 * mistakes show before a procedure runs. makeCall fetches again because record buffers belong to
 * the calling thread, fills the shared queue and globals, and calls through an untyped function
 * pointer. describeOutcome then formats the result as text.
 */
#include "host/calls.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "platform/datamodule/files.h"
#include "platform/datamodule/global_names.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/security.h"

namespace qt1cv::host {

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

const char* typeName(ParameterType type) { return type == ParameterType::String ? "STRING" : "BYTE"; }

std::string typeList(const std::vector<ParameterType>& types) {
  std::string out;
  for (auto t : types) out += (out.empty() ? "" : ", ") + std::string(typeName(t));
  return out;
}

// Accepts text only when the whole of it is one number: "12x", " 12", "+12", empty text and a
// value too large for long all give nullopt, while "-5" passes and is left to the caller's range
// check.
std::optional<long> wholeNumber(const std::string& text) {
  long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

Argument convert(const std::string& value, ParameterType type, std::size_t position, const std::string& name) {
  Argument a{type, value, 0};
  if (type == ParameterType::Byte) {
    // The range is checked before the cast, which would otherwise wrap 256 to 0 without notice.
    auto n = wholeNumber(value);
    if (!n || *n < 0 || *n > 255)
      throw ModuleError("--arg " + quoted(value) + " for parameter " + std::to_string(position) + " of " + name +
                        " must be a number from 0 to 255 (a BYTE)");
    a.byte = static_cast<unsigned char>(*n);
  }
  return a;
}

// ----- record buffers by their file prefix -----

FileManager& fileOf(const std::string& prefix) {
  // Prefixes are compared without regard to case, so "cnv" finds the file CNV.
  for (FileManager* f : Access.all())
    if (upper(f->prefix()) == upper(prefix)) return *f;
  throw std::runtime_error("--fetch " + prefix + "=...: the data module has no file " + prefix);
}

const Picture& datePicture() {
  static const Picture picture = Picture::parse("@d6");
  return picture;
}

bool fitsType(FieldType type, long n) {
  switch (type) {
    case FieldType::Byte: return n >= 0 && n <= 255;
    case FieldType::Short: return n >= std::numeric_limits<short>::min() && n <= std::numeric_limits<short>::max();
    // Long is held to the range of int, since the C++ long may be wider: 2147483648 can parse as a
    // long and is still refused here.
    case FieldType::Long: return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    default: return true;
  }
}

// Puts one key component into its field, refusing what the field cannot hold exactly.
void setComponent(Record& r, int field, const std::string& value, const std::string& what) {
  const FieldDesc& f = r.layout().fields[static_cast<std::size_t>(field)];
  // This lambda always throws, so the lines after a failed check run only when the parsed value
  // exists.
  auto refuse = [&](const std::string& why) {
    throw std::runtime_error(what + ": " + quoted(value) + " " + why + " for " + r.layout().prefix + ":" + f.name);
  };
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String:
      r.setText(field, value);
      // Reading the field back shows whether it kept the whole value; clip() on both sides keeps a
      // difference in padding from counting as a loss.
      if (clip(r.text(field)) != clip(value)) refuse("does not fit");
      return;
    case FieldType::Date: {
      auto day = datePicture().parseDate(value);
      if (!day) refuse("is not a date dd/mm/yyyy");
      r.setInteger(field, *day);
      return;
    }
    case FieldType::Real:
    case FieldType::Decimal: {
      auto d = Decimal::parse(value, f.type == FieldType::Decimal ? f.scale : 6);
      if (!d) refuse("is not a number");
      if (f.type == FieldType::Decimal) r.setDecimal(field, *d);
      else r.setReal(field, d->toDouble());
      return;
    }
    default: {
      auto n = wholeNumber(value);
      if (!n || !fitsType(f.type, *n)) refuse("is not a whole number that fits");
      r.setInteger(field, *n);
    }
  }
}

std::vector<std::string> components(const FetchRequest& fetch, std::size_t count) {
  // A key with one component is taken whole, so a comma may be part of its value.
  if (count == 1) return {fetch.key};
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at each comma and keeps empty parts: "A,,B" gives "A", "" and "B", and a trailing comma
  // gives an empty last part. The text after the last comma is added below the loop.
  for (auto comma = fetch.key.find(','); comma != std::string::npos; comma = fetch.key.find(',', start)) {
    parts.push_back(fetch.key.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(fetch.key.substr(start));
  return parts;
}

// Reads the record into the calling thread's buffer of the file; false when none has the key.
bool fetchRecord(const FetchRequest& fetch) {
  std::string what = "--fetch " + fetch.file + "=" + fetch.key;
  FileManager& file = fileOf(fetch.file);
  Record& r = file.buffer();
  const FileLayout& layout = r.layout();
  if (layout.keys.empty()) throw std::runtime_error(what + ": the file " + layout.prefix + " has no key");
  // The lookup uses the first key of the layout; bufferKey reports that same key.
  const KeyDesc& key = layout.keys.front();
  auto parts = components(fetch, key.fields.size());
  // The counts must agree before the loop below, which pairs parts[i] with key.fields[i].
  if (parts.size() != key.fields.size())
    throw std::runtime_error(what + ": the key " + layout.prefix + ":" + key.name + " has " +
                             std::to_string(key.fields.size()) + " components, separated by ','");
  // Clearing first keeps values of a record read earlier out of the fields that are not part of
  // the key.
  r.clear();
  for (std::size_t i = 0; i < parts.size(); ++i) setComponent(r, key.fields[i], parts[i], what);
  file.open();
  // The key fields set above are the search values. Any level other than Benign counts as not
  // found.
  Level found = file.tryFetch(Key(r, key.name));
  file.close();
  return found == Level::Benign;
}

void fetchOrThrow(const FetchRequest& fetch) {
  if (!fetchRecord(fetch))
    throw std::runtime_error("--fetch " + fetch.file + "=" + fetch.key + ": no " + upper(fetch.file) +
                             " record has that key");
}

// ----- the closing queue -----

template <std::size_t N>
void putQueueText(FixedText<N>& to, const std::string& value, const char* field) {
  // A value of exactly N characters still fits; a longer one is refused before the field is
  // touched.
  if (value.size() > N)
    throw std::runtime_error("--close-period: " + quoted(value) + " does not fit QCNV:" + field + " (" +
                             std::to_string(N) + " characters)");
  to = value;
}

QCNVEntry queueEntry(const PeriodToClose& p) {
  QCNVEntry e;
  putQueueText(e.CONVENIO, p.agreement, "CONVENIO");
  putQueueText(e.ANO, p.year, "ANO");
  putQueueText(e.MES, p.month, "MES");
  putQueueText(e.PRD, p.period, "PRD");
  return e;
}

void queuePeriods(const std::vector<PeriodToClose>& periods) {
  // All entries are built before the queue is locked, so a value that does not fit throws while
  // the queue is still unchanged.
  std::vector<QCNVEntry> entries;
  for (const auto& p : periods) entries.push_back(queueEntry(p));
  auto q = GLO.QCNV.lock();
  for (const auto& e : entries) {
    q->buffer = e;
    q->add();
  }
}

void setGlobals(const std::vector<std::pair<std::string, std::string>>& globals) {
  // setGlobal answers with the reason for a refusal, or an empty string on success. Globals set
  // before a refused one keep their new values.
  for (const auto& [name, value] : globals)
    if (std::string why = setGlobal(name, value); !why.empty()) throw std::runtime_error("--global: " + why);
}

std::vector<std::string> closingQueue() {
  std::vector<std::string> entries;
  auto q = GLO.QCNV.lock();
  // Queue positions start at 1. Each get() replaces the queue's shared buffer, so the text is
  // copied out before the next one.
  for (long i = 1; i <= q->records(); ++i) {
    q->get(i);
    const QCNVEntry& e = q->buffer;
    entries.push_back(e.CONVENIO.clip() + "," + e.ANO.clip() + "," + e.MES.clip() + "," + e.PRD.clip() + " ESTADO \"" +
                      e.ESTADO.clip() + "\"");
  }
  return entries;
}

std::string bufferKey(const Record& r) { return r.layout().prefix + "=" + keyText(r, 0, ","); }

// Images follow the order of Access.all(), which makeCall relies on when it compares them by
// index.
std::vector<std::vector<unsigned char>> bufferImages() {
  std::vector<std::vector<unsigned char>> images;
  for (FileManager* f : Access.all()) images.push_back(f->buffer().image());
  return images;
}

// Builds the C++ argument list one element per recursion, turning run-time types into a
// compile-time pack. A STRING followed by a BYTE goes from an empty pack to (const char*) and then
// (const char*, unsigned char), and the pointer is called with exactly that signature.
template <typename... Passed>
void callWith(void* function, const std::vector<Argument>& args, std::size_t next, Passed... passed) {
  constexpr std::size_t kMostParameters = 6;
  if (next == args.size()) {
    // The cast is valid only if the pack matches the procedure's real parameters; nothing here can
    // check that, so the types must come from the exported name.
    reinterpret_cast<void (*)(Passed...)>(function)(passed...);
  } else if constexpr (sizeof...(Passed) < kMostParameters) {
    const Argument& a = args[next];
    // The pointer refers to the string inside args, which therefore has to outlive the call.
    if (a.type == ParameterType::String) callWith(function, args, next + 1, passed..., a.text.c_str());
    else callWith(function, args, next + 1, passed..., a.byte);
  } else {
    throw ModuleError("the host passes at most 6 parameters");
  }
}

}  // namespace

std::vector<ParameterType> parameterTypes(const std::string& exportedName) {
  // For a name ending in "@FsbUc" the suffix is "FsbUc"; after the F, the pairs "sb" and "Uc" give
  // String and Byte. A bare "@F" means no parameters, and a lone leftover character matches
  // neither code and throws.
  auto at = exportedName.rfind('@');
  std::string suffix = at == std::string::npos ? "" : exportedName.substr(at + 1);
  if (suffix.empty() || suffix[0] != 'F') throw ModuleError(exportedName + " is not a procedure name (no @F)");
  std::vector<ParameterType> types;
  for (std::size_t i = 1; i < suffix.size(); i += 2) {
    std::string code = suffix.substr(i, 2);
    if (code == "sb") types.push_back(ParameterType::String);
    else if (code == "Uc") types.push_back(ParameterType::Byte);
    else throw ModuleError(exportedName + " takes a parameter the host cannot pass (" + suffix.substr(i) + ")");
  }
  return types;
}

PreparedCall prepareCall(const ModuleLibrary& module, const ProcedureCall& call) {
  PreparedCall p;
  p.exportedName = module.resolveProcedure(call.name);
  p.function = module.find(p.exportedName);
  p.request = call.request;
  p.fetches = call.fetches;
  auto types = parameterTypes(p.exportedName);
  if (types.size() != call.args.size())
    throw ModuleError(p.exportedName + " takes " + std::to_string(types.size()) + " parameter" +
                      (types.size() == 1 ? "" : "s") + (types.empty() ? "" : " (" + typeList(types) + ")") + "; " +
                      std::to_string(call.args.size()) + " --arg given");
  for (std::size_t i = 0; i < types.size(); ++i) p.arguments.push_back(convert(call.args[i], types[i], i + 1, p.exportedName));
  // Run only for the exception: the position reached here is not carried over, and makeCall
  // fetches again on its own thread.
  for (const auto& fetch : call.fetches) fetchOrThrow(fetch);
  // The entry is discarded; building it is the check that the values fit.
  for (const auto& period : call.periodsToClose) queueEntry(period);
  p.periodsToClose = call.periodsToClose;
  p.globals = call.globals;
  p.shownGlobals = call.shownGlobals;
  return p;
}

CallOutcome makeCall(const PreparedCall& call) {
  for (const auto& fetch : call.fetches) fetchOrThrow(fetch);
  queuePeriods(call.periodsToClose);
  setGlobals(call.globals);
  // Taken after the fetches, so that positioning a buffer does not count as a change made by the
  // call.
  auto before = bufferImages();
  // The result is dropped so that a refusal left from earlier is not taken for one of this call.
  takeTopLevelRefusal();
  GlobalRequest = call.request;
  // Reset so that a procedure that sets no response reports 0 and not the answer of the call
  // before it.
  GlobalResponse = 0;
  callWith(call.function, call.arguments, 0);
  CallOutcome outcome{call.exportedName, call.request, GlobalResponse, {}, takeTopLevelRefusal(), {}, closingQueue()};
  // A queue that was given periods is shown even when the call emptied it; one that was neither
  // filled nor left with entries stays out of the report.
  outcome.showQueue = !call.periodsToClose.empty() || !outcome.closingQueue.empty();
  for (const auto& name : call.shownGlobals) outcome.globals.push_back(name + "=" + globalText(name).value_or(""));
  if (call.request == SelectRecord) {
    // The files the caller positioned, then any other buffer the select changed.
    auto files = Access.all();
    for (const auto& fetch : call.fetches) outcome.chosen.push_back(bufferKey(fileOf(fetch.file).buffer()));
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string key = bufferKey(files[i]->buffer());
      // A fetched file whose record changed is already in the list under its present key, so this
      // keeps it from appearing twice.
      bool listed = std::find(outcome.chosen.begin(), outcome.chosen.end(), key) != outcome.chosen.end();
      if (files[i]->buffer().image() != before[i] && !listed) outcome.chosen.push_back(key);
    }
  }
  return outcome;
}

std::string describeOutcome(const CallOutcome& o) {
  static const char* const responses[] = {"none", "completed", "cancelled"};
  std::string out = o.exportedName + " (" + requestName(o.request) + "): GlobalResponse " + std::to_string(o.response);
  // The range check guards the array index; any other response is printed as its number alone.
  if (o.response >= 0 && o.response <= 2) out += std::string(" ") + responses[o.response];
  if (o.request == SelectRecord) {
    if (o.chosen.empty()) out += ", chose nothing";
    // The first item brings the introduction and later ones a space, as in ", chose CNV=C002"
    // followed by " FILE=KEY".
    for (std::size_t i = 0; i < o.chosen.size(); ++i) out += (i ? " " : ", chose ") + o.chosen[i];
  }
  for (std::size_t i = 0; i < o.globals.size(); ++i) out += (i ? " " : ", ") + o.globals[i];
  if (o.showQueue && o.closingQueue.empty()) out += "\n# GLO:QCNV: empty";
  for (std::size_t i = 0; i < o.closingQueue.size(); ++i)
    out += "\n# GLO:QCNV " + std::to_string(i + 1) + ": " + o.closingQueue[i];
  return out;
}

}  // namespace qt1cv::host
