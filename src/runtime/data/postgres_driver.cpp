// A PostgreSQL server through libpq, for a firm whose users share one database. Statements are
// prepared once per connection and text. A read outside a transaction fetches its whole result
// before the caller sees the first row; inside one it runs through a cursor of the server, a
// chunk of rows at a time, so that a long read holds little while the caller writes. Either way
// the caller may write to the tables it is reading: the read yields the rows of its start.
// Inside a transaction each statement runs under a savepoint: a failed statement leaves the
// transaction usable, as it does in SQLite.
#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "runtime/data/driver.h"

namespace qt1cv {

namespace {

// Type OIDs of the server's built-in types (pg_type.dat).
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kVarcharOid = 1043;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

constexpr const char* kGuardSavepoint = "qt1cv_statement";
// Prepared statements kept per connection beyond those in use.
constexpr std::size_t kPreparedCacheSize = 256;
constexpr int kMostParameters = 65535;  // of the protocol

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string trimmed(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  return std::string(s);
}

bool succeeded(const PGresult* r) {
  ExecStatusType status = PQresultStatus(r);
  return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

std::string sqlStateOf(const PGresult* r) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

DbErrorKind kindOf(std::string_view sqlState) {
  if (sqlState == "23505") return DbErrorKind::DuplicateKey;
  if (sqlState.starts_with("42")) return DbErrorKind::Syntax;
  if (sqlState == "40001" || sqlState == "40P01" || sqlState == "55P03") return DbErrorKind::Busy;
  return DbErrorKind::Other;
}

[[noreturn]] void fail(PGconn* conn, const PGresult* r) {
  std::string message = r ? trimmed(PQresultErrorMessage(r)) : "";
  if (message.empty()) message = trimmed(PQerrorMessage(conn));
  if (message.empty()) message = "the server gave no result";
  std::string state = sqlStateOf(r);
  throw DbError(kindOf(state), message, state);
}

Result checked(PGconn* conn, Result r) {
  if (!succeeded(r.get())) fail(conn, r.get());
  return r;
}

// '?' placeholders become $1..$n; string literals, quoted identifiers, comments and
// dollar-quoted bodies are copied as they are.
class PlaceholderNumbering {
 public:
  explicit PlaceholderNumbering(std::string_view sql) : in_(sql) {
    out_.reserve(sql.size() + 16);
    while (i_ < in_.size()) next();
  }
  const std::string& sql() const { return out_; }
  int parameters() const { return parameters_; }

 private:
  static bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  char at(std::size_t k) const { return k < in_.size() ? in_[k] : '\0'; }
  bool afterIdentifier(std::size_t k) const { return k > 0 && identifierChar(in_[k - 1]); }

  void next() {
    char c = in_[i_];
    if (c == '?') {
      out_ += '$' + std::to_string(++parameters_);
      ++i_;
    } else if (c == '\'') {
      bool escapes = i_ > 0 && (in_[i_ - 1] == 'E' || in_[i_ - 1] == 'e') && !afterIdentifier(i_ - 1);
      copyTo(quotedEnd(i_, '\'', escapes));
    } else if (c == '"') {
      copyTo(quotedEnd(i_, '"', false));
    } else if (c == '-' && at(i_ + 1) == '-') {
      std::size_t end = in_.find('\n', i_);
      copyTo(end == std::string_view::npos ? in_.size() : end);
    } else if (c == '/' && at(i_ + 1) == '*') {
      copyTo(blockCommentEnd());
    } else if (c == '$' && !afterIdentifier(i_)) {
      copyTo(dollarQuotedEnd());
    } else {
      out_ += c;
      ++i_;
    }
  }

  void copyTo(std::size_t end) {
    out_.append(in_.substr(i_, end - i_));
    i_ = end;
  }

  std::size_t quotedEnd(std::size_t open, char quote, bool backslashEscapes) const {
    for (std::size_t k = open + 1; k < in_.size(); ++k) {
      if (backslashEscapes && in_[k] == '\\') {
        ++k;
      } else if (in_[k] == quote) {
        if (at(k + 1) != quote) return k + 1;
        ++k;
      }
    }
    return in_.size();
  }

  std::size_t blockCommentEnd() const {
    int depth = 0;
    for (std::size_t k = i_; k + 1 < in_.size(); ++k) {
      if (in_[k] == '/' && in_[k + 1] == '*') {
        ++depth;
        ++k;
      } else if (in_[k] == '*' && in_[k + 1] == '/') {
        ++k;
        if (--depth == 0) return k + 1;
      }
    }
    return in_.size();
  }

  // $tag$ ... $tag$; a '$' that opens no tag is copied alone.
  std::size_t dollarQuotedEnd() const {
    std::size_t k = i_ + 1;
    if (k < in_.size() && in_[k] >= '0' && in_[k] <= '9') return i_ + 1;
    while (k < in_.size() && in_[k] != '$' && identifierChar(in_[k])) ++k;
    if (at(k) != '$') return i_ + 1;
    std::string_view tag = in_.substr(i_, k - i_ + 1);
    std::size_t close = in_.find(tag, k + 1);
    return close == std::string_view::npos ? in_.size() : close + tag.size();
  }

  std::string_view in_;
  std::size_t i_ = 0;
  std::string out_;
  int parameters_ = 0;
};

// The statement's first word, in lower case.
std::string firstWord(std::string_view sql) {
  std::size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  std::size_t end = start;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
  std::string word;
  for (char c : sql.substr(start, end - start)) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

bool startsWithOneOf(std::string_view sql, std::initializer_list<const char*> keywords) {
  std::string word = firstWord(sql);
  return std::any_of(keywords.begin(), keywords.end(), [&](const char* k) { return word == k; });
}

// BEGIN, COMMIT, SAVEPOINT and their kind run as they are, never under a savepoint of ours.
bool controlsTransaction(std::string_view sql) {
  return startsWithOneOf(sql, {"begin", "start", "commit", "end", "rollback", "abort", "savepoint", "release"});
}

// Writes are what long runs repeat row after row: their parameters' types are asked for once, so
// that each run sends its numbers and texts in binary. A read keeps to one round trip to prepare.
bool writes(std::string_view sql) { return startsWithOneOf(sql, {"insert", "update", "delete"}); }

// A read of the tables that locks nothing (FOR UPDATE and its kind lock the rows a cursor has
// reached only).
bool streamable(std::string_view sql) {
  if (firstWord(sql) != "select") return false;
  std::string lower;
  for (char c : sql) lower += std::isspace(static_cast<unsigned char>(c)) ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* locking : {"for update", "for share", "for no key update", "for key share"})
    if (lower.find(locking) != std::string::npos) return false;
  return true;
}

// What leaves the server's cursors as they are: reads, writes of rows, a savepoint taken or
// released. Anything else (the end of a transaction or a savepoint rolled back, which close
// cursors; a schema change, refused on a table a cursor reads) runs once the open cursors are
// fetched to their end.
bool keepsCursors(std::string_view sql) {
  return startsWithOneOf(sql, {"select", "insert", "update", "delete", "savepoint", "release", "begin", "start", "set"});
}

// An INSERT that skips rows with a duplicate key (of any unique index, or of the one it names)
// cannot fail on one: it needs no savepoint of its own, which would cost a subtransaction per row
// of a long run. Any other failure of it fails the transaction, and the commit says so.
bool skipsDuplicates(std::string_view sql) {
  std::string lower;
  for (char c : sql) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t start = lower.find_first_not_of(" \t\r\n");
  std::size_t conflict = lower.find("on conflict");
  return start != std::string::npos && lower.compare(start, 6, "insert") == 0 && conflict != std::string::npos &&
         lower.find("do nothing", conflict) != std::string::npos;
}

// Identifiers without quotes are folded to lower case by the server.
std::string foldedIdentifier(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// The type a parameter is declared with when the server cannot infer it.
Oid declaredType(const ValueView& v) {
  switch (v.kind) {
    case ValueView::Kind::Integer: return kInt8Oid;
    case ValueView::Kind::Real: return kFloat8Oid;
    case ValueView::Kind::Bytes: return kByteaOid;
    default: return kTextOid;
  }
}

// `v` as `bytes` bytes, most significant first: the binary form of the server's numbers.
void writeBigEndian(std::uint64_t v, int bytes, char* out) {
  for (int k = bytes - 1; k >= 0; --k, v >>= 8) out[k] = static_cast<char>(v & 0xff);
}

// Values as libpq takes them, null as a null pointer. Where the server told the parameter's type,
// a number of that type and a text without a zero byte go in binary, straight from where they lie;
// anything else as its text, which the server converts or refuses as it always did. Filled again
// for every run, in the room of the run before.
class BoundParameters {
 public:
  void assign(const std::vector<ValueView>& params, const std::vector<Oid>& types) {
    std::size_t n = params.size();
    values_.resize(n);
    lengths_.resize(n);
    formats_.resize(n);
    binary_.resize(n);
    texts_.resize(n);
    for (std::size_t i = 0; i < n; ++i) add(i, params[i], i < types.size() ? types[i] : 0);
  }
  int count() const { return static_cast<int>(values_.size()); }
  const char* const* values() const { return values_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  void add(std::size_t i, const ValueView& v, Oid type) {
    static const char empty = 0;  // an empty value, not a null one
    values_[i] = nullptr, lengths_[i] = 0, formats_[i] = 0;
    switch (v.kind) {
      case ValueView::Kind::Null: return;
      case ValueView::Kind::Bytes: return asBinary(i, v.bytes.empty() ? &empty : v.bytes.data(), v.bytes.size());
      case ValueView::Kind::Text:
        if ((type == kTextOid || type == kVarcharOid) && v.bytes.find('\0') == std::string_view::npos)
          return asBinary(i, v.bytes.empty() ? &empty : v.bytes.data(), v.bytes.size());
        texts_[i].assign(v.bytes);
        values_[i] = texts_[i].c_str();
        return;
      case ValueView::Kind::Integer:
        if (integerAsBinary(i, v.integer, type)) return;
        break;
      case ValueView::Kind::Real:
        if (type == kFloat8Oid) {
          std::uint64_t bits;
          std::memcpy(&bits, &v.real, sizeof bits);
          writeBigEndian(bits, 8, binary_[i].data());
          return asBinary(i, binary_[i].data(), 8);
        }
        break;
    }
    texts_[i] = valueToText(valueOf(v));
    values_[i] = texts_[i].c_str();
  }

  void asBinary(std::size_t i, const char* data, std::size_t size) {
    values_[i] = data;
    lengths_[i] = static_cast<int>(size);
    formats_[i] = 1;
  }

  // Only a number the type holds: the server refuses any other in its own words.
  bool integerAsBinary(std::size_t i, std::int64_t n, Oid type) {
    int bytes = type == kInt2Oid ? 2 : type == kInt4Oid ? 4 : type == kInt8Oid ? 8 : 0;
    if (bytes == 0 || (bytes < 8 && (n < -(std::int64_t{1} << (8 * bytes - 1)) || n >= (std::int64_t{1} << (8 * bytes - 1)))))
      return false;
    writeBigEndian(static_cast<std::uint64_t>(n), bytes, binary_[i].data());
    asBinary(i, binary_[i].data(), static_cast<std::size_t>(bytes));
    return true;
  }

  std::vector<const char*> values_;
  std::vector<int> lengths_, formats_;
  std::vector<std::array<char, 8>> binary_;  // by parameter: a number's binary form
  std::vector<std::string> texts_;           // by parameter: a value's text, ending in a zero byte
};

template <typename Number>
std::optional<Number> parsed(const char* text, int length) {
  Number n{};
  auto [end, error] = std::from_chars(text, text + length, n);
  if (error != std::errc() || end != text + length) return std::nullopt;
  return n;
}

// A value of a result; bytes are unescaped into `bytes`.
ValueView decoded(const PGresult* r, int row, int column, std::vector<unsigned char>& bytes) {
  if (PQgetisnull(r, row, column)) return {};
  const char* text = PQgetvalue(r, row, column);
  int length = PQgetlength(r, row, column);
  switch (PQftype(r, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
      if (auto n = parsed<std::int64_t>(text, length)) return ValueView::of(*n);
      break;
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
      if (auto d = parsed<double>(text, length)) return ValueView::of(*d);
      break;
    case kByteaOid: {
      std::size_t size = 0;
      unsigned char* unescaped = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
      if (!unescaped) throw DbError(DbErrorKind::Other, "out of memory decoding a bytea value");
      bytes.assign(unescaped, unescaped + size);
      PQfreemem(unescaped);
      return ValueView::bytesOf(bytes.data(), bytes.size());
    }
  }
  return ValueView::text(std::string_view(text, static_cast<std::size_t>(length)));
}

// A statement prepared on the server under its own name.
struct Prepared {
  std::string name;
  std::string sql;  // with $n placeholders
  int parameters = 0;
  bool transactionControl = false;
  bool unguarded = false;  // runs without the statement savepoint (transaction control, skipsDuplicates)
  // The server could not infer the parameters' types: each run prepares by the values' types.
  bool typedByValues = false;
  std::vector<Oid> parameterTypes;  // as the server inferred them; empty when not known
  std::optional<std::vector<std::string>> columns;  // described on demand
  bool streams = false;  // a read that, in a transaction, runs through a cursor
};

// A read run through a cursor of the server, a chunk of rows at a time. Its rows are those of the
// cursor's start whatever the transaction writes later, as the server's cursors are insensitive.
struct CursorRead {
  std::string name;
  bool open = true;  // rows may be left on the server
  Result drained;    // the rest, fetched at once before something that would close the cursor
  std::optional<DbError> lost;  // the rest could not be fetched: the transaction had failed
};

// The connection itself, shared by the statements prepared on it; they outlive it harmlessly.
class Session {
 public:
  explicit Session(PGconn* conn) : conn_(conn) {}
  ~Session() { PQfinish(conn_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs a command with no parameters as it is, outside any savepoint of ours.
  Result command(const std::string& sql) {
    settle();
    Result r(PQexec(conn_, sql.c_str()));
    forgetEndedCursors();
    return checked(conn_, std::move(r));
  }

  // Runs text that may hold several commands.
  void execute(const std::string& sql) {
    settle();
    beforeStatement(sql);
    if (!guarded(sql)) {
      command(sql);
      return;
    }
    command(std::string("SAVEPOINT ") + kGuardSavepoint);
    Result r(PQexec(conn_, sql.c_str()));
    if (succeeded(r.get())) {
      command(std::string("RELEASE SAVEPOINT ") + kGuardSavepoint);
      return;
    }
    restoreGuard();
    fail(conn_, r.get());
  }

  // The statement prepared for `sql`, prepared now if it is new; `stale` is replaced.
  std::shared_ptr<Prepared> prepared(const std::string& sql, const Prepared* stale = nullptr) {
    auto it = cache_.find(sql);
    if (it != cache_.end() && it->second.get() != stale) return it->second;
    if (cache_.size() >= kPreparedCacheSize) pruneCache();
    auto p = std::make_shared<Prepared>();
    PlaceholderNumbering numbered(sql);
    p->sql = numbered.sql();
    p->parameters = numbered.parameters();
    p->transactionControl = controlsTransaction(sql);
    p->unguarded = p->transactionControl || skipsDuplicates(sql);
    p->streams = streamable(sql);
    p->name = prepareOnServer(*p, nullptr);
    if (p->name.empty()) p->typedByValues = true;
    else if (p->parameters > 0 && writes(sql)) describe(*p);
    cache_[sql] = p;
    return p;
  }

  Result checkedResult(Result r) { return checked(conn_, std::move(r)); }

  bool queuesAdds() const { return inTransaction() && !firstFailure_; }

  // Sends an add into the pipeline; its outcome is read with the others' when anything else is
  // done on the connection, or when it is taken.
  std::uint64_t queue(const Prepared& p, const std::vector<ValueView>& params, BoundParameters& bound) {
    if (p.typedByValues || !p.unguarded || !inTransaction())
      throw DbError(DbErrorKind::Other, "only an add that skips duplicates, in a transaction, is queued");
    if (inFlight_.size() >= kMostInFlight) takePipelineResults();
    bound.assign(params, p.parameterTypes);
    if (bound.count() > kMostParameters) throw DbError(DbErrorKind::Other, "too many parameters in one statement");
    if (inFlight_.empty() && !PQenterPipelineMode(conn_)) fail(conn_, nullptr);
    if (!PQsendQueryPrepared(conn_, p.name.c_str(), bound.count(), bound.values(), bound.lengths(), bound.formats(), 0)) {
      std::string message = trimmed(PQerrorMessage(conn_));
      if (inFlight_.empty()) PQexitPipelineMode(conn_);
      else takePipelineResults();
      throw DbError(DbErrorKind::Other, message);
    }
    inFlight_.push_back(++lastTicket_);
    return lastTicket_;
  }

  QueuedAdd take(std::uint64_t ticket) {
    if (!inFlight_.empty()) takePipelineResults();
    auto it = done_.find(ticket);
    if (it == done_.end()) return {false, 0, DbError(DbErrorKind::Other, "the add was undone with its transaction")};
    QueuedAdd outcome = std::move(it->second);
    done_.erase(it);
    return outcome;
  }

  // Before a commit: every queued add succeeded and its outcome was taken.
  void requireQueuedTaken() {
    settle();
    if (!done_.empty())
      throw DbError(DbErrorKind::Other, "the transaction holds adds whose outcome was never taken");
  }

  // After the transaction ended either way.
  void forgetQueued() {
    if (!inFlight_.empty()) takePipelineResults();
    done_.clear();
    firstFailure_.reset();
  }

  Result run(const Prepared& p, const std::vector<ValueView>& params, BoundParameters& bound) {
    std::string typed;
    const std::string* name = &p.name;
    if (p.typedByValues) name = &(typed = typedName(p, params));
    bound.assign(params, p.parameterTypes);
    if (bound.count() > kMostParameters) throw DbError(DbErrorKind::Other, "too many parameters in one statement");
    return runGuarded(p.unguarded, [&] {
      return PQsendQueryPrepared(conn_, name->c_str(), bound.count(), bound.values(), bound.lengths(), bound.formats(), 0);
    });
  }

  // What `sql` may do to the open cursors is done to them first.
  void beforeStatement(std::string_view sql) {
    if (keepsCursors(sql)) return;
    std::string word = firstWord(sql);
    drainCursors(word == "commit" || word == "end");
  }

  bool streamsNow(const Prepared& p) const { return p.streams && !p.typedByValues && inTransaction(); }

  // Declares a cursor for `p` and fetches its first chunk, in the round trip a whole fetch takes;
  // a result that ends within the chunk leaves no cursor to read.
  Result openCursor(const Prepared& p, const std::vector<ValueView>& params, BoundParameters& bound,
                    std::shared_ptr<CursorRead>& cursor) {
    bound.assign(params, p.parameterTypes);
    if (bound.count() > kMostParameters) throw DbError(DbErrorKind::Other, "too many parameters in one statement");
    std::string name = "qt1cv_cursor_" + std::to_string(++cursorCount_);
    std::string declare = "DECLARE " + name + " NO SCROLL CURSOR FOR " + p.sql;
    std::string fetch = fetchChunk(name);
    std::vector<Result> results = runGuardedBatch(false, [&] {
      bool sent = PQsendQueryParams(conn_, declare.c_str(), bound.count(), nullptr, bound.values(), bound.lengths(),
                                    bound.formats(), 0) &&
                  sendSimple(fetch);
      return sent ? 2 : -1;
    });
    if (results.size() < 2) return std::move(results.front());
    cursor = std::make_shared<CursorRead>();
    cursor->name = name;
    cursors_[name] = cursor;
    noteChunk(*cursor, results[1].get());
    return std::move(results[1]);
  }

  // The next chunk of an open cursor.
  Result fetchMore(CursorRead& cursor) {
    Result r = checked(conn_, runGuarded(false, [&] { return sendSimple(fetchChunk(cursor.name)); }));
    noteChunk(cursor, r.get());
    return r;
  }

  // A read left before its end: its cursor is closed with the next statement.
  void abandon(CursorRead& cursor) {
    if (!cursor.open) return;
    cursor.open = false;
    if (cursors_.erase(cursor.name) && inTransaction()) closing_.push_back(cursor.name);
  }

  // Fetches the rest of every open cursor and closes it, with those of reads left (unless the
  // transaction's end is to close them), in one round trip: the reads go on from what they
  // fetched. In a failed transaction nothing can be fetched: the reads say so when they come to
  // the rows they lack.
  void drainCursors(bool transactionEnds) {
    if (!inTransaction()) return forgetEndedCursors();
    if (cursors_.empty() && (closing_.empty() || transactionEnds)) return;
    std::vector<std::shared_ptr<CursorRead>> open;
    for (auto& [name, cursor] : cursors_) open.push_back(cursor);
    cursors_.clear();
    try {
      std::vector<Result> results = runGuardedBatch(false, [&] {
        for (const auto& cursor : open)
          if (!sendSimple("FETCH ALL FROM " + cursor->name) || !sendSimple("CLOSE " + cursor->name)) return -1;
        return static_cast<int>(2 * open.size());
      });
      if (results.size() != 2 * open.size()) fail(conn_, results.front().get());
      for (std::size_t i = 0; i < open.size(); ++i) {
        open[i]->drained = std::move(results[2 * i]);
        open[i]->open = false;
      }
    } catch (const DbError& e) {
      for (const auto& cursor : open) lose(*cursor, e);
    }
  }

  // Once the transaction has ended its cursors are gone with it.
  void forgetEndedCursors() {
    if ((cursors_.empty() && closing_.empty()) || inTransaction()) return;
    DbError ended(DbErrorKind::Other, "the read's transaction ended before its rows were fetched");
    for (auto& [name, cursor] : cursors_) lose(*cursor, ended);
    cursors_.clear();
    closing_.clear();
  }

  const std::vector<std::string>& columns(Prepared& p, const std::vector<ValueView>& params) {
    if (!p.columns) {
      settle();
      std::string name = p.typedByValues ? typedName(p, params) : p.name;
      Result r = checked(conn_, Result(PQdescribePrepared(conn_, name.c_str())));
      p.columns = columnNames(r.get());
    }
    return *p.columns;
  }

 private:
  // Queued adds sent before their outcomes are read: the server's answers to them must fit in
  // what the connection buffers while nobody reads.
  static constexpr std::size_t kMostInFlight = 1000;

  bool inTransaction() const {
    PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_ACTIVE;
  }

  // What was queued is read before anything else is sent; a failed add fails what follows.
  void settle() {
    if (!inFlight_.empty()) takePipelineResults();
    if (firstFailure_) throw *firstFailure_;
  }
  bool guarded(const std::string& sql) const { return inTransaction() && !controlsTransaction(sql); }

  // Prepares `p` under a new name, with declared types or left to the server; returns an empty
  // name when the server cannot infer a parameter's type.
  std::string prepareOnServer(const Prepared& p, const std::vector<Oid>* types) {
    std::string name = "qt1cv_" + std::to_string(++statementCount_);
    Result r = runGuarded(p.transactionControl, [&] {
      return PQsendPrepare(conn_, name.c_str(), p.sql.c_str(), p.parameters, types ? types->data() : nullptr);
    });
    if (succeeded(r.get())) return name;
    std::string state = sqlStateOf(r.get());
    // indeterminate_datatype, ambiguous_function
    if (!types && (state == "42P18" || state == "42725")) return {};
    fail(conn_, r.get());
  }

  static std::vector<std::string> columnNames(const PGresult* r) {
    std::vector<std::string> names;
    for (int i = 0; i < PQnfields(r); ++i) names.emplace_back(PQfname(r, i));
    return names;
  }

  // The types the server gave the parameters of `p`, and its columns while at it. Not known
  // (the values go as text) when the server does not say.
  void describe(Prepared& p) {
    Result r = runGuarded(p.transactionControl, [&] { return PQsendDescribePrepared(conn_, p.name.c_str()); });
    if (!succeeded(r.get())) return;
    for (int i = 0; i < PQnparams(r.get()); ++i) p.parameterTypes.push_back(PQparamtype(r.get(), i));
    p.columns = columnNames(r.get());
  }

  // The statement prepared for the types of `params`.
  std::string typedName(const Prepared& p, const std::vector<ValueView>& params) {
    std::vector<Oid> types;
    std::string key = p.sql;
    key += '\0';
    for (const ValueView& v : params) {
      types.push_back(declaredType(v));
      key += std::to_string(types.back()) + ",";
    }
    auto it = typed_.find(key);
    if (it != typed_.end()) return it->second;
    std::string name = prepareOnServer(p, &types);
    typed_[key] = name;
    return name;
  }

  // Sends one extended-protocol message and takes its result; inside a transaction it runs
  // between a savepoint and its release, all in one round trip.
  template <typename Send>
  Result runGuarded(bool controls, const Send& send) {
    return std::move(runGuardedBatch(controls, [&] { return send() ? 1 : -1; }).back());
  }

  // The same for the messages `send` sends (it returns how many, or -1 when the connection took
  // none): their results in order, or the first failure alone. Inside a transaction the cursors
  // left to close are closed first, in the same round trip.
  template <typename Send>
  std::vector<Result> runGuardedBatch(bool controls, const Send& send) {
    settle();
    std::vector<Result> results;
    if (!inTransaction() || controls) {
      if (send() != 1) fail(conn_, nullptr);
      Result last;
      while (PGresult* r = PQgetResult(conn_)) last.reset(r);
      results.push_back(std::move(last));
      forgetEndedCursors();
      return results;
    }
    if (!PQenterPipelineMode(conn_)) fail(conn_, nullptr);
    std::string savepoint = std::string("SAVEPOINT ") + kGuardSavepoint;
    std::string release = std::string("RELEASE SAVEPOINT ") + kGuardSavepoint;
    std::vector<std::string> closes = std::move(closing_);
    closing_.clear();
    // Only a broken connection fails to take a message.
    bool sent = sendSimple(savepoint);
    for (const std::string& name : closes) sent = sent && sendSimple("CLOSE " + name);
    int messages = sent ? send() : -1;
    sent = messages >= 0 && sendSimple(release);
    std::string sendError = sent ? "" : PQerrorMessage(conn_);
    int expected = 2 + static_cast<int>(closes.size()) + std::max(messages, 0);
    if (PQpipelineSync(conn_)) results = pipelineResults(expected);
    PQexitPipelineMode(conn_);
    if (!sent) throw DbError(DbErrorKind::Other, trimmed(sendError));
    if (static_cast<int>(results.size()) < expected) fail(conn_, nullptr);
    // The first failure is the one to report; what followed it was skipped.
    auto failed = std::find_if(results.begin(), results.end(), [](const Result& r) { return !succeeded(r.get()); });
    if (failed != results.end()) {
      Result outcome = std::move(*failed);
      restoreGuard();
      // A cursor not closed is closed with the next statement (a close is not undone).
      for (std::size_t i = 0; i < closes.size(); ++i)
        if (!succeeded(results[i + 1].get())) closing_.push_back(closes[i]);
      results.clear();
      results.push_back(std::move(outcome));
      return results;
    }
    std::size_t first = 1 + closes.size();
    return std::vector<Result>(std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(first)),
                               std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(first + messages)));
  }

  bool sendSimple(const std::string& sql) {
    return PQsendQueryParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  }

  std::vector<Result> pipelineResults(int commands) {
    std::vector<Result> results;
    int ends = 0;
    for (;;) {
      PGresult* r = PQgetResult(conn_);
      if (!r) {
        if (++ends > commands || PQstatus(conn_) != CONNECTION_OK) break;
        continue;
      }
      if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      results.emplace_back(r);
    }
    return results;
  }

  // The results of the queued adds, in the order they were sent, each one result.
  void takePipelineResults() {
    std::vector<Result> results;
    if (PQpipelineSync(conn_)) results = pipelineResults(static_cast<int>(inFlight_.size()));
    PQexitPipelineMode(conn_);
    for (std::size_t i = 0; i < inFlight_.size(); ++i) {
      QueuedAdd& outcome = done_[inFlight_[i]];
      const PGresult* r = i < results.size() ? results[i].get() : nullptr;
      if (r && PQresultStatus(r) == PGRES_TUPLES_OK) {
        outcome.added = PQntuples(r) > 0;
        if (outcome.added) outcome.rowId = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
      } else if (r && PQresultStatus(r) == PGRES_PIPELINE_ABORTED) {
        outcome.failure = DbError(DbErrorKind::Other, "the add was not made: an add sent before it failed");
      } else {
        try {
          fail(conn_, r);
        } catch (const DbError& e) {
          outcome.failure = e;
        }
      }
      if (outcome.failure && !firstFailure_) firstFailure_ = outcome.failure;
    }
    inFlight_.clear();
  }

  // Undoes a failed statement so that the transaction goes on.
  void restoreGuard() {
    if (PQtransactionStatus(conn_) != PQTRANS_INERROR) return;
    Result r(PQexec(conn_, (std::string("ROLLBACK TO SAVEPOINT ") + kGuardSavepoint + "; RELEASE SAVEPOINT " +
                            kGuardSavepoint)
                               .c_str()));
  }

  // Forgets the statements no one holds, on the server too.
  void pruneCache() {
    std::string deallocate;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.use_count() == 1) {
        if (!it->second->name.empty()) deallocate += "DEALLOCATE " + it->second->name + ";";
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
    if (!deallocate.empty()) command(deallocate);
  }

  // Rows a cursor fetches at a time.
  static constexpr int kChunkRows = 1000;

  static std::string fetchChunk(const std::string& cursor) {
    return "FETCH FORWARD " + std::to_string(kChunkRows) + " FROM " + cursor;
  }

  // A chunk shorter than asked for is the cursor's last.
  void noteChunk(CursorRead& cursor, const PGresult* chunk) {
    if (PQntuples(chunk) < kChunkRows) abandon(cursor);
  }

  static void lose(CursorRead& cursor, const DbError& why) {
    if (!cursor.open) return;
    cursor.open = false;
    cursor.lost = why;
  }

  PGconn* conn_;
  std::uint64_t lastTicket_ = 0;
  std::vector<std::uint64_t> inFlight_;                // queued adds sent, their outcomes not read
  std::unordered_map<std::uint64_t, QueuedAdd> done_;  // outcomes read and not yet taken
  std::optional<DbError> firstFailure_;                // of a queued add, until the transaction ends
  long statementCount_ = 0;
  long cursorCount_ = 0;
  std::unordered_map<std::string, std::shared_ptr<CursorRead>> cursors_;  // open, by name
  std::vector<std::string> closing_;  // cursors of reads left, closed with the next statement
  std::unordered_map<std::string, std::shared_ptr<Prepared>> cache_;
  std::unordered_map<std::string, std::string> typed_;
};

class PgStatement : public Statement {
 public:
  PgStatement(std::shared_ptr<Session> session, std::string sql)
      : session_(session), sql_(std::move(sql)), prepared_(session->prepared(sql_)) {
    params_.resize(static_cast<std::size_t>(prepared_->parameters));
    owned_.resize(params_.size());
  }

  void bind(int index, const Value& value) override {
    std::size_t i = parameter(index);
    owned_[i] = value;
    params_[i] = viewOf(owned_[i]);
    holdsOwned_ = true;
  }

  // Not copied: libpq takes the values where they lie when the statement runs.
  void bindView(int index, const ValueView& value) override { params_[parameter(index)] = value; }
  void bindViews(int first, const ValueView* values, std::size_t count) override {
    if (count == 0) return;
    parameter(first + static_cast<int>(count) - 1);
    std::copy(values, values + count, params_.begin() + parameter(first));
  }

  ~PgStatement() override { closeCursor(); }

  bool step() override {
    if (!result_) {
      run();
      row_ = 0;
    } else if (row_ < PQntuples(result_.get())) {
      ++row_;
    }
    if (row_ >= PQntuples(result_.get()) && cursor_) nextChunk();
    return row_ < PQntuples(result_.get());
  }

  int columnCount() const override {
    if (result_) return PQnfields(result_.get());
    return static_cast<int>(session()->columns(*prepared_, params_).size());
  }

  std::string columnName(int index) const override {
    requireColumn(index);
    if (result_) return PQfname(result_.get(), index);
    return session()->columns(*prepared_, params_)[static_cast<std::size_t>(index)];
  }

  Value column(int index) const override {
    return valueOf(columnView(index));
  }

  ValueView columnView(int index) const override {
    requireColumn(index);
    if (!result_ || row_ >= PQntuples(result_.get())) throw DbError(DbErrorKind::Other, "no current row");
    return decoded(result_.get(), row_, index, bytes_);
  }

  std::int64_t rowsChanged() const override { return changed_; }

  std::uint64_t queue() { return session()->queue(*prepared_, params_, bound_); }

  // The values bound are forgotten: a parameter not bound again is null.
  void reset() override {
    closeCursor();
    result_.reset();
    row_ = 0;
    std::fill(params_.begin(), params_.end(), ValueView{});
    if (holdsOwned_) std::fill(owned_.begin(), owned_.end(), Value{});
    holdsOwned_ = false;
  }

 private:
  std::shared_ptr<Session> session() const {
    auto s = session_.lock();
    if (!s) throw DbError(DbErrorKind::Other, "the connection is closed");
    return s;
  }

  std::size_t parameter(int index) const {
    if (index < 1 || index > static_cast<int>(params_.size()))
      throw DbError(DbErrorKind::Other, "parameter " + std::to_string(index) + " out of range (the statement has " +
                                            std::to_string(params_.size()) + ")");
    return static_cast<std::size_t>(index - 1);
  }

  void requireColumn(int index) const {
    if (index < 0 || index >= columnCount())
      throw DbError(DbErrorKind::Other, "column " + std::to_string(index) + " out of range");
  }

  void run() {
    auto s = session();
    if (prepared_->transactionControl) s->beforeStatement(sql_);
    if (s->streamsNow(*prepared_)) {
      result_ = s->checkedResult(s->openCursor(*prepared_, params_, bound_, cursor_));
      changed_ = 0;
      return;
    }
    Result r = s->run(*prepared_, params_, bound_);
    // A table changed since the statement was prepared ("cached plan must not change result type").
    if (!succeeded(r.get()) && sqlStateOf(r.get()) == "0A000") {
      prepared_ = s->prepared(sql_, prepared_.get());
      r = s->run(*prepared_, params_, bound_);
    }
    result_ = s->checkedResult(std::move(r));
    changed_ = 0;
    if (const char* rows = PQcmdTuples(result_.get()); rows && *rows) changed_ = std::strtoll(rows, nullptr, 10);
  }

  // The rows after the chunk read: fetched from the cursor, or taken from what was fetched at once.
  void nextChunk() {
    if (cursor_->lost) throw *cursor_->lost;
    if (cursor_->drained) {
      result_ = std::move(cursor_->drained);
      cursor_.reset();
    } else if (cursor_->open) {
      result_ = session()->fetchMore(*cursor_);
    } else {
      cursor_.reset();  // its last chunk was read
      return;
    }
    row_ = 0;
  }

  void closeCursor() {
    if (!cursor_) return;
    if (auto s = session_.lock()) s->abandon(*cursor_);
    cursor_.reset();
  }

  std::weak_ptr<Session> session_;
  std::string sql_;
  std::shared_ptr<Prepared> prepared_;
  std::vector<ValueView> params_;  // as bound: a bound Value's view points into owned_
  std::vector<Value> owned_;       // by parameter: the values bound with bind()
  bool holdsOwned_ = false;        // any of owned_ is bound
  BoundParameters bound_;
  Result result_;                        // the rows of the last run, or of its cursor's chunk read
  std::shared_ptr<CursorRead> cursor_;  // of the last run, while rows may be left on the server
  std::int64_t changed_ = 0;  // of the last run
  int row_ = 0;
  mutable std::vector<unsigned char> bytes_;  // the last bytes value read
};

class PgConnection : public Connection {
 public:
  explicit PgConnection(PGconn* conn) : session_(std::make_shared<Session>(conn)) {}

  Dialect dialect() const override { return Dialect::PostgreSQL; }
  void execute(const std::string& sql) override { session_->execute(sql); }
  std::unique_ptr<Statement> prepare(const std::string& sql) override {
    return std::make_unique<PgStatement>(session_, sql);
  }

  void begin() override { session_->command("BEGIN"); }
  void commit() override {
    session_->requireQueuedTaken();
    session_->drainCursors(true);
    Result r = session_->command("COMMIT");
    session_->forgetQueued();
    // The server answers a COMMIT of a failed transaction by rolling it back.
    if (std::string_view(PQcmdStatus(r.get())) == "ROLLBACK")
      throw DbError(DbErrorKind::Other, "the transaction had failed and was rolled back");
  }
  void rollback() override {
    session_->forgetQueued();
    session_->drainCursors(true);
    session_->command("ROLLBACK");
  }

  bool queuesAdds() override { return session_->queuesAdds(); }
  std::uint64_t queueAdd(Statement& st) override;
  QueuedAdd takeQueued(std::uint64_t ticket) override { return session_->take(ticket); }

  // A transaction lock named by the schema and table: held until the transaction ends.
  void serializeWriters(const std::string& table) override {
    auto st = prepare("SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.' || ?, 0))");
    st->bind(1, foldedIdentifier(table));
    st->step();
  }

  bool tableExists(const std::string& table) override {
    auto st = prepare(
        "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'f')");
    st->bind(1, foldedIdentifier(table));
    return st->step();
  }

  std::vector<std::string> tableColumns(const std::string& table) override {
    auto st = prepare(
        "SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY a.attnum");
    st->bind(1, foldedIdentifier(table));
    std::vector<std::string> columns;
    while (st->step()) columns.push_back(foldedIdentifier(valueToText(st->column(0))));
    return columns;
  }

  std::vector<std::string> tableIndexes(const std::string& table) override {
    auto st = prepare("SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() AND tablename = ?");
    st->bind(1, foldedIdentifier(table));
    std::vector<std::string> indexes;
    while (st->step()) indexes.push_back(valueToText(st->column(0)));
    return indexes;
  }

  // The owner of the schema the tables live in (or a member of its role, a superuser).
  bool mayChangeSchema() override {
    auto st = prepare(
        "SELECT CASE WHEN pg_catalog.pg_has_role(current_user, n.nspowner, 'USAGE') THEN 1 ELSE 0 END "
        "FROM pg_catalog.pg_namespace n "
        "WHERE n.nspname = current_schema()");
    return st->step() && valueToInt(st->column(0)) == 1;
  }

  std::string sessionUser() override {
    auto st = prepare("SELECT session_user");
    return st->step() ? valueToText(st->column(0)) : std::string();
  }

 private:
  std::shared_ptr<Session> session_;
};

std::uint64_t PgConnection::queueAdd(Statement& st) {
  auto* pg = dynamic_cast<PgStatement*>(&st);
  if (!pg) throw DbError(DbErrorKind::Other, "a statement of another connection");
  return pg->queue();
}

void ignoreNotice(void*, const char*) {}

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& conninfo) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (!conn) throw DbError(DbErrorKind::Other, "out of memory opening a database connection");
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = trimmed(PQerrorMessage(conn));
    PQfinish(conn);
    throw DbError(DbErrorKind::Other, message);
  }
  PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
  auto connection = std::make_unique<PgConnection>(conn);
  // Float output in its shortest exact form also from servers set up otherwise.
  connection->execute(
      "SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; SET extra_float_digits = 3");
  return connection;
}

}  // namespace qt1cv
