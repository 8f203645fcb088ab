/*
 * Builds SQL as an ordered list of pieces, fixed fragments and literals, so that one statement can
 * be read in two forms. parameterized() puts a ? for each literal and parameters() gives their
 * contents in the same order, while text() writes them out in place. StatementBuffer measures the
 * written-out form. The description of an EXISTS clause travels beside the pieces until something
 * non-empty is appended.
 */
#include "runtime/data/sql.h"

#include "runtime/core/text.h"

namespace qt1cv {

SqlText::SqlText(std::string text) {
  if (!text.empty()) pieces_.push_back({false, std::move(text)});
}

SqlText SqlText::literal(std::string_view value) {
  SqlText t;
  t.pieces_.push_back({true, std::string(value)});
  return t;
}

SqlText SqlText::integer(long long value) {
  SqlText t;
  t.pieces_.push_back({true, std::to_string(value), false});
  return t;
}

SqlText SqlText::exists(SemiJoin semiJoin) {
  std::string where;
  for (const auto& l : semiJoin.links)
    where += (where.empty() ? "" : " AND ") + l.otherColumn + " = " + l.column;
  SqlText out = SqlText(" EXISTS (SELECT 1 FROM ") + semiJoin.other + " WHERE " + where;
  if (!semiJoin.condition.empty()) out += SqlText(" AND (") + semiJoin.condition + ")";
  out += ")";
  // Set last, because the appends above reset semiJoin_; the argument is moved only once its names
  // and condition have been copied into the pieces.
  out.semiJoin_ = std::make_shared<const SemiJoin>(std::move(semiJoin));
  return out;
}

// Added to, the text says more than its EXISTS: what it said is no longer kept.
SqlText& SqlText::operator+=(const SqlText& other) {
  if (other.empty()) return *this;
  if (empty()) {
    *this = other;
    return *this;
  }
  semiJoin_.reset();
  for (const auto& p : other.pieces_) {
    if (!p.literal && !pieces_.empty() && !pieces_.back().literal) pieces_.back().content += p.content;
    else pieces_.push_back(p);
  }
  return *this;
}

std::string SqlText::text() const {
  std::string out;
  for (const auto& p : pieces_) {
    if (!p.literal || !p.quoted) {
      out += p.content;
      continue;
    }
    out += '\'';
    for (char c : p.content) {
      if (c == '\'') out += '\'';
      out += c;
    }
    out += '\'';
  }
  return out;
}

std::string SqlText::parameterized() const {
  std::string out;
  for (const auto& p : pieces_) out += p.literal ? std::string("?") : p.content;
  return out;
}

std::vector<std::string> SqlText::parameters() const {
  std::vector<std::string> out;
  for (const auto& p : pieces_)
    if (p.literal) out.push_back(p.content);
  return out;
}

SqlText SqlText::clipped() const {
  SqlText t = *this;
  // A literal at the end is left alone, since its trailing blanks are part of the value.
  if (!t.pieces_.empty() && !t.pieces_.back().literal) {
    t.pieces_.back().content = clip(t.pieces_.back().content);
    if (t.pieces_.back().content.empty()) t.pieces_.pop_back();
  }
  return t;
}

bool StatementBuffer::assign(const SqlText& statement) {
  // The quotes count too: the literal O'Brien is written 'O''Brien', 10 characters, and needs a
  // buffer of 11 bytes.
  if (statement.length() > capacity_) return false;
  statement_ = statement;
  return true;
}

}  // namespace qt1cv
