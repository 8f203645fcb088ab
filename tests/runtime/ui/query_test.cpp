// What a browse query asks of the database for each text typed: a pattern that matches the
// typed characters as they are, and numbers only in the forms and sizes the column's field holds.
#include <gtest/gtest.h>

#include "runtime/data/layout.h"
#include "runtime/ui/query.h"

namespace qt1cv {
namespace {

// Precision and scale matter only to the Decimal cases. The name "X" is not the one the messages
// show: queryRefusal is given the column title "C" separately.
FieldDesc field(FieldType type, int precision = 0, int scale = 0) {
  FieldDesc f;
  f.name = "X";
  f.type = type;
  f.precision = precision;
  f.scale = scale;
  return f;
}

// In the pattern "!" is the escape character, so "%", "_" and "!" itself each get one in front:
// "50%_a!" becomes "50!%!_A!!" in capitals, between two "%" wildcards.
TEST(QueryConditionTest, AContainedTextMatchesItsPatternCharactersAsTyped) {
  const FieldDesc text = field(FieldType::CString);
  SqlText c = queryCondition("T.X", text, "50%_a!");
  EXPECT_EQ(c.parameterized(), "UPPER(T.X) LIKE ? ESCAPE '!'");
  EXPECT_EQ(c.parameters(), std::vector<std::string>{"%50!%!_A!!%"});
  // After an operator the text is compared and not matched as a pattern, so "b_" keeps its case
  // and gets no escape.
  EXPECT_EQ(queryCondition("T.X", text, ">=b_").parameters(), std::vector<std::string>{"b_"}) << "a comparison";
  EXPECT_TRUE(queryCondition("T.X", text, "  ").empty());
}

// A refused text also gives an empty condition, just as blank input does; only queryRefusal tells
// the two apart.
TEST(QueryConditionTest, NumbersAreTakenOnlyInDecimalFormsTheFieldHolds) {
  struct Case {
    FieldDesc field;
    const char* typed;
    std::string refusal;  // blank: asked
  };
  // Follows the typed text in quotes, which is shown without its outer blanks: " 1 2" is reported
  // as "1 2".
  const std::string number = " no es un número: escriba en la columna C un número decimal, como 125 o -12.50";
  // Decimal(7, 2) leaves 7 - 2 = 5 integer digits. Zeros that add no value don't count, so
  // "00012345.670" fits, while "123456" has six integer digits and "1.005" needs three decimals.
  // The 23-digit value must get the range message and not wrap round into the range of a Long.
  const Case cases[] = {
      {field(FieldType::Decimal, 7, 2), "12345.67", ""},
      {field(FieldType::Decimal, 7, 2), "<-00012345.670", ""},
      {field(FieldType::Decimal, 7, 2), "123456", "El valor 123456 no cabe en la columna C: admite 5 cifras enteras y 2 decimales"},
      {field(FieldType::Decimal, 7, 2), "1.005", "El valor 1.005 no cabe en la columna C: admite 5 cifras enteras y 2 decimales"},
      {field(FieldType::Byte), "255", ""},
      {field(FieldType::Byte), "-1", "El valor -1 no cabe en la columna C: admite de 0 a 255"},
      {field(FieldType::Long), "-2147483648", ""},
      {field(FieldType::Long), "2147483648", "El valor 2147483648 no cabe en la columna C: admite de -2147483648 a 2147483647"},
      {field(FieldType::Long), "99999999999999999999999", "El valor 99999999999999999999999 no cabe en la columna C: admite de -2147483648 a 2147483647"},
      {field(FieldType::Real), ".5", ""},
      {field(FieldType::Real), "1,5", "\"1,5\"" + number},
      {field(FieldType::Real), "-", "\"-\"" + number},
      {field(FieldType::Real), "1.2.3", "\"1.2.3\"" + number},
      {field(FieldType::Real), "Infinity", "\"Infinity\"" + number},
      {field(FieldType::Real), " 1 2", "\"1 2\"" + number},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(queryRefusal("C", c.field, c.typed), c.refusal) << c.typed;
    EXPECT_EQ(queryCondition("T.X", c.field, c.typed).empty(), !c.refusal.empty()) << c.typed;
  }
}

}  // namespace
}  // namespace qt1cv
