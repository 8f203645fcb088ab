// Reading scripts: every line is checked before anything runs, and a bad one is named by line.
#include <gtest/gtest.h>

#include <sstream>

#include "host/script.h"
#include "runtime/ui/keys.h"

namespace qt1cv::host {
namespace {

// Wraps the text in a stream and parses it under the name "s.txt", which is why the messages
// expected below start with that name. A ScriptError passes straight through to the test.
std::vector<ScriptStep> read(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in, "s.txt");
}

TEST(ScriptReading, WordsQuotesCommentsAndBlankLines) {
  auto steps = read("# adds an agreement\n"
                    "\n"
                    "  wait \"Convenios de Facturacion\"\r\n"
                    "type ?CNV:DESCRIPCION \"Aseo \\\"Norte\\\" \\\\ Sur\"\n"
                    "expect ?CNV:CONVENIO \"\"\n"
                    "expect-row ?Browse:1 2 C002 \"Personal de Apoyo\"\n");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].action, "wait");
  EXPECT_EQ(steps[0].args, (std::vector<std::string>{"Convenios de Facturacion"}));
  // In the script a backslash stands before each inner quote and before the backslash itself; the
  // reader drops it and keeps the character after it.
  EXPECT_EQ(steps[1].args, (std::vector<std::string>{"?CNV:DESCRIPCION", "Aseo \"Norte\" \\ Sur"}));
  // An empty pair of quotes is an argument of its own, so the step has two arguments and not one.
  EXPECT_EQ(steps[2].args, (std::vector<std::string>{"?CNV:CONVENIO", ""}));
  EXPECT_EQ(steps[3].args.size(), 4u);
}

TEST(ScriptReading, LinesOfOnlyTabsAndFormFeedsAreBlankLines) {
  auto steps = read("\t\f\t\n\f\n\t wait \"Ventana\"\t\r\n\v\n");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].args, (std::vector<std::string>{"Ventana"}));
}

TEST(ScriptReading, ALineOrAScriptBeyondTheLimitsIsRefusedWithoutReadingOn) {
  struct Case {
    std::string text;
    const char* says;
  };
  std::string longComments;
  // Each turn adds 1001 characters and the loop ends once size has passed the limit, so the text
  // is larger than kMaxScriptSize. Its lines have 1000 characters, below the line limit, so only
  // the total can cause the refusal.
  for (std::size_t size = 0; size <= kMaxScriptSize; size += 1001) longComments += "#" + std::string(999, 'x') + "\n";
  for (const Case& c : {Case{"wait V\n# " + std::string(kMaxScriptLine, 'x') + "\n", "s.txt:2: the line is longer than 4096"},
                        Case{std::string(kMaxScriptLine + 1, '\0'), "s.txt:1: the line is longer than 4096"},
                        Case{longComments, "s.txt: the script is larger than 4096 KiB"}}) {
    try {
      read(c.text);
      // Records the failure without leaving the function, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

struct BadScript {
  std::string text;
  std::string says;
};

class BadScriptLine : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptLine, IsNamedWithItsFileAndLine) {
  try {
    read("wait \"Ventana\"\n" + GetParam().text + "\n");
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    std::string what = e.what();
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(what.rfind("s.txt:2: ", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  }
}

// After the ';' that ends a sql statement, further semicolons and comments are passed over, but a
// word or a quoted text counts as a second statement. The steps of a type-ahead are split at ';'
// and checked one by one, so an empty one after the last ';' is refused.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptLine,
    ::testing::Values(BadScript{"pres ?Insert:3", "unknown action \"pres\""},
                      BadScript{"press", "write press CONTROL"},
                      BadScript{"type ?CNV:CONVENIO", "write type CONTROL TEXT"},
                      BadScript{"close now", "write close"},
                      BadScript{"type ?A \"C001", "no closing"},
                      BadScript{"type ?A \"C\"001", "a blank must follow"},
                      BadScript{"key Alt+F13", "is not a key"},
                      BadScript{"key Hyper+F1", "is not Shift, Ctrl or Alt"},
                      BadScript{"choose ?Browse:1 two", "a row must be a number"},
                      BadScript{"choose ?Browse:1 0", "a row counts from 1"},
                      BadScript{"answer Si", "is not a message button"},
                      BadScript{"scroll ?Browse:1 sideways", "is not a scroll"},
                      BadScript{"expect-status 0 \"\"", "a zone counts from 1"},
                      BadScript{"sql \"DELETE FROM CNV; SELECT 1\"", "a sql line runs one statement"},
                      BadScript{"sql \"SELECT 1;; /* done */ DROP TABLE CNV\"", "a sql line runs one statement"},
                      BadScript{"sql \"SELECT 1; 'x'\"", "a sql line runs one statement"},
                      BadScript{"tab ?CurrentTab 0", "a tab counts from 1"},
                      BadScript{"type-ahead press ?BtnAcp ; wait \"Otra\"", "not \"wait\""},
                      BadScript{"type-ahead press ?BtnAcp ;", "none is empty"},
                      BadScript{"type-ahead type ?A", "in type-ahead, write type CONTROL TEXT"},
                      BadScript{"type-ahead key Alt+F13", "is not a key"},
                      BadScript{"click-header ?Browse:1 2 alt", "is not ctrl or shift"},
                      BadScript{"click-header ?Browse:1 0", "a column counts from 1"},
                      BadScript{"drag-header ?Browse:1 2", "write drag-header LIST COLUMN COLUMN|outside"}));

// One statement a sql line: a ';' that ends it, or one inside a text, a quoted name or a comment,
// is no second statement.
TEST(ScriptReading, ASqlLineMayEndWithASemicolonOrHoldOneInQuotesAndComments) {
  for (const char* sql : {"SELECT 1;", "SELECT 1 ;  -- the end", "SELECT 'a;b' FROM CNV", "SELECT \"x;\" FROM T",
                          "SELECT 1 /* ; */ + 1", "SELECT $$a;b$$", "SELECT 'it''s;' ; /* done */"}) {
    std::string word;
    // The statement travels inside a quoted script argument, so its own quotes need a backslash:
    // "x;" is written \"x;\". Without it the argument would end at the first inner quote.
    for (const char* c = sql; *c; ++c) word += *c == '"' ? std::string("\\\"") : std::string(1, *c);
    std::istringstream in("sql \"" + word + "\"\n");
    EXPECT_NO_THROW(parseScript(in, "s.txt")) << sql;
  }
}

TEST(ScriptReading, KeyNamesWithModifiers) {
  struct Case {
    const char* name;
    int code;
  };
  // Case does not matter in names, a letter gives the code of its capital, Ctrl and Shift together
  // add 0x300 to the key's code, and a bare number is taken as the code itself.
  for (const Case& c : {Case{"Enter", KeyCode::Enter}, Case{"esc", KeyCode::Esc}, Case{"F1", KeyCode::F1},
                        Case{"Alt+F11", KeyCode::AltF11}, Case{"alt+f12", KeyCode::AltF12},
                        Case{"Ctrl+Enter", KeyCode::CtrlEnter}, Case{"Ctrl+Shift+Delete", 0x300 + KeyCode::Delete},
                        Case{"a", 'A'}, Case{"734", KeyCode::FieldHistory}})
    EXPECT_EQ(parseKeyName(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace qt1cv::host
