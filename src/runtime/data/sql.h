// Statements built as text. Fixed fragments are plain text; every value enters only as a literal
// (made by FNSQLFMT), which becomes a bound parameter. The text form, with each literal written out
// as an SQL string, stays available for run logs and error messages.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qt1cv {

struct SemiJoin;

class SqlText {
 public:
  SqlText() = default;
  SqlText(const char* text) : SqlText(std::string(text)) {}
  SqlText(std::string text);
  static SqlText literal(std::string_view value);
  // A whole number as a bound parameter, written out without quotes in the text form.
  static SqlText integer(long long value);

  SqlText& operator+=(const SqlText& other);
  friend SqlText operator+(SqlText a, const SqlText& b) { return a += b; }

  std::string text() const;           // literals written out: 'O''Brien'
  std::string parameterized() const;  // literals as '?'
  std::vector<std::string> parameters() const;
  std::size_t length() const { return text().size(); }
  bool empty() const { return pieces_.empty(); }
  SqlText clipped() const;  // trailing blanks of the last fragment removed

  // " EXISTS (SELECT 1 FROM OTHER WHERE OTHER.A = FILE.B AND ... AND (condition))", which keeps
  // what it says beside its text as long as nothing is added to it.
  static SqlText exists(SemiJoin semiJoin);
  const std::shared_ptr<const SemiJoin>& semiJoin() const { return semiJoin_; }

 private:
  struct Piece {
    bool literal;
    std::string content;
    bool quoted = true;  // a literal's text form: 'text', or a bare number
  };
  std::vector<Piece> pieces_;
  std::shared_ptr<const SemiJoin> semiJoin_;
};

// The rows of another file linked to the row read by equal columns, under a condition of their
// own. A read in the order of the linked columns may walk the other file's key instead of
// testing each row it reads.
struct SemiJoin {
  struct Link {
    std::string column;       // "FILE.NAME" of the row read (or of a buffer beside it)
    std::string otherColumn;  // "OTHER.NAME"
  };
  std::string other;
  std::vector<Link> links;
  SqlText condition;  // on the other file's rows; may be empty
  // When every link compares equal types exactly: the columns of the other file's keys that
  // compare values exactly (no case folding). Empty otherwise.
  std::vector<std::vector<std::string>> otherKeys;
};

// A statement buffer of a fixed size (CSTRING(n)): holds at most n-1 characters of text form.
// A statement that does not fit is refused, never cut.
class StatementBuffer {
 public:
  explicit StatementBuffer(std::size_t bytes) : capacity_(bytes - 1) {}
  // False, leaving the buffer as it was, when the statement's text form is too long.
  bool assign(const SqlText& statement);
  const SqlText& statement() const { return statement_; }
  std::string text() const { return statement_.text(); }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  SqlText statement_;
};

}  // namespace qt1cv
