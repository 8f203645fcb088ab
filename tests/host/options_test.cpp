// The host's command line: what it understands, and a clear refusal of what it does not.
#include <gtest/gtest.h>

#include "host/options.h"

namespace qt1cv::host {
namespace {

using Args = std::vector<std::string>;

// A command line and a fragment that the message of its refusal must contain.
struct BadLine {
  Args args;
  std::string says;
};

// Each line is a test of its own, so one that is wrongly accepted does not hide the result of the
// others.
class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithAMessageThatSaysWhy) {
  // Caught by hand because the text matters as well as the type. An exception of another type is
  // not caught here and fails the test.
  try {
    parseOptions(GetParam().args);
    // Reached only when the line was accepted, since a refusal has already left through the
    // exception.
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

// The lines cover unknown options, missing or doubled values, options that exclude each other and
// options that need another one. "--database --demo" shows that an option is never taken as the
// value of the one before. The numbers lie just where a careless conversion would let them
// through: 40000 is past a 16-bit 32767, 4294967297 would wrap to 1 in 32 bits, 1e400 is too large
// for a double, and "nan" and "0x14" are forms that some number parsers take. 31/02/2024 has the
// right form but is no day of the calendar.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadLine{{"--frob"}, "unknown option '--frob'"},
        BadLine{{"extra"}, "unexpected argument 'extra'"},
        BadLine{{"--database"}, "--database needs a database file"},
        BadLine{{"--database", "--demo"}, "--database needs a database file"},
        BadLine{{"--procedure="}, "not an empty text"},
        BadLine{{"--demo=yes"}, "--demo takes no value"},
        BadLine{{"--database", "a.db", "--postgres", "dbname=x"}, "give one of them"},
        BadLine{{"--request", "edit"}, "insert, change, delete, select or view, not 'edit'"},
        BadLine{{"--procedure", "A", "--request", "view", "--request", "change"}, "--request is given twice for one"},
        BadLine{{"--fetch", "CNV"}, "--fetch needs FILE=KEY, such as CNV=C001, not 'CNV'"},
        BadLine{{"--fetch", "=C001"}, "--fetch needs FILE=KEY"},
        BadLine{{"--arg"}, "--arg needs a parameter value (write --arg=VALUE"},
        BadLine{{"--display", "qt", "--script", "s.txt"}, "leave out --display qt"},
        BadLine{{"--display", "gtk"}, "'qt' or 'test', not 'gtk'"},
        BadLine{{"--display", "test"}, "--display test needs --script FILE"},
        BadLine{{"--script", "s.txt", "--display", "qt"}, "leave out --display qt"},
        BadLine{{"--script", "s.txt", "--timeout", "0"}, "between 0 and 3600, not '0'"},
        BadLine{{"--script", "s.txt", "--timeout", "5s"}, "not '5s'"},
        BadLine{{"--timeout", "5"}, "--timeout applies to --script runs only"},
        BadLine{{"--group", "CAJA"}, "--group belongs to --add-user NAME"},
        BadLine{{"--add-user", "ana"}, "--add-user ana needs --group GROUP"},
        BadLine{{"--add-user", "ana", "--group", "A", "--group", "B"}, "has two groups"},
        BadLine{{"--company", "EMP01"}, "--company belongs to --add-user NAME"},
        BadLine{{"--add-user", "ana", "--group", "A", "--company", "E1", "--company", "E2"}, "has two companies"},
        BadLine{{"--grant", "CAJA"}, "a procedure name after the group"},
        BadLine{{"--grant", "CAJA", "Qt1cv:BrwCNV", "AX"}, "'X' is not one of them"},
        BadLine{{"--grant", "CAJA", "Qt1cv:BrwCNV", "AA"}, "'A' is given twice"},
        BadLine{{"--grant", "CAJA", "Qt1cv:BrwCNV", "--procedure", "QT1CV:BRWCNV@F"}, "leave out --procedure"},
        BadLine{{"--add-user", "ana", "--group", "A", "--demo"}, "leave out --demo"},
        BadLine{{"--control-rules", "Qt1cv:BrwCNV"}, "on or off after the procedure name"},
        BadLine{{"--control-rules", "Qt1cv:BrwCNV", "si"}, "--control-rules takes on or off, not 'si'"},
        BadLine{{"--global", "GLO:CONVENIO"}, "--global needs NAME=VALUE"},
        BadLine{{"--global", "GLO:NADA=1"}, "the data module has no global GLO:NADA"},
        BadLine{{"--global", "KRF:USUARIO=ana"}, "the data module has no global KRF:USUARIO"},
        BadLine{{"--global", "GLO:USUARIO=ana"}, "GLO:USUARIO is the signed-on user's"},
        BadLine{{"--global", "GLO:MES=123"}, "GLO:MES holds 2 characters; '123' has 3"},
        BadLine{{"--global", "GLO:MESES=40000"}, "GLO:MESES is a whole number from -32768 to 32767, not '40000'"},
        BadLine{{"--global", "GLO:TREG=0x14"}, "not '0x14'"},
        BadLine{{"--global", "GLO:CNSCNVZ=4294967297"},
                "GLO:CNSCNVZ is a whole number from -2147483648 to 2147483647, not '4294967297'"},
        BadLine{{"--global", "GLO:HORAS=nan"}, "GLO:HORAS is a number such as 12.5, not 'nan'"},
        BadLine{{"--global", "GLO:HORAS=1e400"}, "not '1e400'"},
        BadLine{{"--global", "GLO:FECHA=31/02/2024"}, "GLO:FECHA is a date dd/mm/yyyy, not '31/02/2024'"},
        BadLine{{"--show-global", "GLO:QCNV"}, "--show-global: the data module has no global GLO:QCNV"},
        BadLine{{"--add-user", "ana", "--group", "A", "--global", "GLO:ANO=2024"}, "leave out --global"}));

// An empty command line still yields one call. Its name stays empty here, because only the
// module's table of exports can say which procedure is the default.
TEST(CommandLine, NothingGivenRunsTheDefaultProcedureOnQtOverTheEmbeddedDatabase) {
  HostOptions o = parseOptions({});
  EXPECT_EQ(o.database.kind, DatabaseConfig::Kind::SQLite);
  EXPECT_TRUE(o.database.location.empty());
  // An ASSERT and not an EXPECT, since the next line reads the first element and must not do so on
  // an empty list.
  ASSERT_EQ(o.calls.size(), 1u);
  EXPECT_TRUE(o.calls[0].name.empty());
  EXPECT_EQ(o.display, DisplayKind::Qt);
  EXPECT_TRUE(o.admin.empty());
}

// The option is split from its value at the first equal sign only, so "host=/run/pg dbname=qt1cv"
// arrives whole.
TEST(CommandLine, AConnectionStringKeepsItsOwnEqualSigns) {
  HostOptions o = parseOptions({"--postgres=host=/run/pg dbname=qt1cv", "--procedure", "QT1CV:BRWCNV@F"});
  EXPECT_EQ(o.database.kind, DatabaseConfig::Kind::PostgreSQL);
  EXPECT_EQ(o.database.location, "host=/run/pg dbname=qt1cv");
  EXPECT_EQ(o.calls.at(0).name, "QT1CV:BRWCNV@F");
}

TEST(CommandLine, RequestsRecordsAndParametersBelongToTheProcedureTheyFollow) {
  // What stands before the first --procedure belongs to that procedure; the next --procedure
  // begins a second call, and what follows goes to that one. A request may be a word or a number.
  HostOptions o = parseOptions({"--request", "select", "--fetch", "CNV=C001", "--procedure", "QT1CV:SLCCNV",
                                "--procedure", "O_COTIZAR", "--arg", "N", "--arg=", "--fetch", "CPV=C001,2024,01,01",
                                "--request", "6"});
  ASSERT_EQ(o.calls.size(), 2u);
  EXPECT_EQ(o.calls[0].name, "QT1CV:SLCCNV");
  // The word is turned into its number here: "select" is 4.
  EXPECT_EQ(o.calls[0].request, 4);
  ASSERT_EQ(o.calls[0].fetches.size(), 1u);
  EXPECT_EQ(o.calls[0].fetches[0].file, "CNV");
  EXPECT_EQ(o.calls[0].fetches[0].key, "C001");
  // The first call must stay without parameters, or the values given after the second name would
  // have gone to the wrong one.
  EXPECT_TRUE(o.calls[0].args.empty());
  EXPECT_EQ(o.calls[1].request, 6);
  // "--arg=" is a parameter with an empty text and is kept, so that the ones after it would not
  // move up a place. An empty procedure name, by contrast, is refused.
  EXPECT_EQ(o.calls[1].args, (std::vector<std::string>{"N", ""}));
  // A key of several parts is kept as one text with its commas; the command line does not take it
  // apart.
  EXPECT_EQ(o.calls[1].fetches.at(0).key, "C001,2024,01,01");
}

// A script selects the test display without --display being given. The timeout is in seconds and
// may have a fraction: 2.5 becomes 2500 ms.
TEST(CommandLine, AScriptRunsOnTheTestDisplay) {
  HostOptions o = parseOptions({"--script", "-", "--timeout", "2.5"});
  EXPECT_EQ(o.display, DisplayKind::Test);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.timeout, std::chrono::milliseconds(2500));
}

TEST(CommandLine, AdministrationCommandsKeepTheirOrderAndFlags) {
  // Users and grants are mixed on purpose: they share one list and must stay in the order given,
  // as a grant may build on a user registered before it.
  HostOptions o = parseOptions({"--add-user", "ana", "--group", "CAJA", "--admin", "--company", "EMP01", "--grant", "CAJA", "Qt1cv:BrwCNV",
                                "--grant", "CAJA", "Qt1cv:frmCNV", "mv", "--add-user", "luis", "--group", "CAJA"});
  ASSERT_EQ(o.admin.size(), 4u);
  // std::get throws when the element is of another kind, so each of these reads also checks the
  // place of the command in the list.
  auto& ana = std::get<AddUserCommand>(o.admin[0]);
  EXPECT_EQ(ana.user, "ana");
  EXPECT_EQ(ana.group, "CAJA");
  EXPECT_TRUE(ana.admin);
  EXPECT_EQ(ana.company, "EMP01");
  auto& browse = std::get<GrantCommand>(o.admin[1]);
  EXPECT_EQ(browse.procedure, "Qt1cv:BrwCNV");
  EXPECT_EQ(browse.flags.sum(), 3);  // AMD when no letters follow
  EXPECT_FALSE(browse.flags.viewOnly);
  // The letters are taken in lower case too: "mv" gives changing and view-only and leaves adding
  // and deleting off.
  auto& form = std::get<GrantCommand>(o.admin[2]);
  EXPECT_FALSE(form.flags.add);
  EXPECT_TRUE(form.flags.change);
  EXPECT_FALSE(form.flags.remove);
  EXPECT_TRUE(form.flags.viewOnly);
  // --admin and --company belong to the --add-user they follow. Luis comes after ana in the same
  // line and gets neither.
  EXPECT_FALSE(std::get<AddUserCommand>(o.admin[3]).admin);
  EXPECT_EQ(std::get<AddUserCommand>(o.admin[3]).company, "");
}

// Not the same as leaving the letters out: without any letters a grant gives all three rights, a
// sum of 3, and a dash gives 0.
TEST(CommandLine, ADashGrantsNoneOfTheFlags) { EXPECT_EQ(parseRightsFlags("-").sum(), 0); }

TEST(CommandLine, GlobalsToSetAndToShowBelongToTheProcedureTheyFollow) {
  // Names are accepted in lower case and kept in capitals. "GLO:MES=" is a valid setting that
  // empties the global, whereas a name without an equal sign is refused.
  HostOptions o = parseOptions({"--global", "glo:convenio=C001", "--global", "GLO:MES=", "--procedure", "A",
                                "--procedure", "B", "--global", "GLO:F_CIERRE=29/02/2024", "--show-global", "glo:treg"});
  ASSERT_EQ(o.calls.size(), 2u);
  using Globals = std::vector<std::pair<std::string, std::string>>;
  // Both settings stand before the first --procedure and go to A in the order given; B receives
  // only its own.
  EXPECT_EQ(o.calls[0].globals, (Globals{{"GLO:CONVENIO", "C001"}, {"GLO:MES", ""}}));
  EXPECT_EQ(o.calls[1].globals, (Globals{{"GLO:F_CIERRE", "29/02/2024"}}));
  EXPECT_EQ(o.calls[1].shownGlobals, (std::vector<std::string>{"GLO:TREG"}));
}

TEST(CommandLine, HelpNamesEveryOption) {
  // The list is written out by hand, so a new option is checked only once it is added here. A name
  // counts as documented wherever it appears in the text.
  std::string help = helpText();
  for (const char* option : {"--database", "--postgres", "--demo", "--procedure", "--library", "--list", "--display",
                             "--script", "--timeout", "--request", "--fetch", "--arg", "--add-user", "--group", "--admin", "--company", "--grant", "--control-rules", "--journal", "--close-period", "--global", "--show-global", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace qt1cv::host
