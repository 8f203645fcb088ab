// Statements built as text. Fixed fragments are plain text; every value enters only as a literal
// (made by FNSQLFMT), which becomes a bound parameter. The text form, with each literal written out
// as an SQL string, stays available for run logs and error messages.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qt1cv {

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

 private:
  struct Piece {
    bool literal;
    std::string content;
    bool quoted = true;  // a literal's text form: 'text', or a bare number
  };
  std::vector<Piece> pieces_;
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
