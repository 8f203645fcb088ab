// The data module's typed queues: sorting by an order string, keyed fetch, sorted insert and
// the positional operations the closing and the structure-level forms use.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/datamodule/globals.h"

namespace qt1cv {
namespace {

// Exercises Queue over QCLEntry and QCNVEntry. Entries pass through q.buffer: a test fills its
// fields, add or addSorted stores them, and get or fetch loads a stored entry back into the same
// buffer. Positions count from 1, and pointer() tells which entry is current. levels() reads a
// whole queue into "INDICE/PORCOMPANIA" strings, moving the position and overwriting the buffer as
// it goes, so positions have to be checked before it is called.
std::vector<std::string> levels(Queue<QCLEntry>& q) {
  std::vector<std::string> out;
  for (long i = 1; i <= q.records(); ++i) {
    q.get(i);
    // PORCOMPANIA is an unsigned char; to_string promotes it to int, so 10 is written as "10" and
    // not as a control character.
    out.push_back(q.buffer.INDICE.str() + "/" + std::to_string(q.buffer.PORCOMPANIA));
  }
  return out;
}

void addLevel(Queue<QCLEntry>& q, const std::string& name, unsigned char perCompany) {
  q.buffer.INDICE = name;
  q.buffer.PORCOMPANIA = perCompany;
  q.add();
}

TEST(Queue, SortsByAnOrderStringOfFieldNames) {
  struct Case {
    const char* order;
    std::vector<std::string> expected;
  };
  // INDICE ignores case: "area" comes before "Ccosto" although the byte 'a' is greater than 'C'.
  // Entries with equal keys stay in the order they were added, so "Depto /10" precedes "Depto/9"
  // until PORCOMPANIA is part of the order.
  const std::vector<Case> cases = {
      {"INDICE", {"area/2", "Ccosto/1", "Depto /10", "Depto/9", "Nivel/0"}},
      {"+QCL:INDICE", {"area/2", "Ccosto/1", "Depto /10", "Depto/9", "Nivel/0"}},
      // Numbers compare as numbers (10 after 9); trailing blanks do not count ("Depto " = "Depto").
      {"-PORCOMPANIA", {"Depto /10", "Depto/9", "area/2", "Ccosto/1", "Nivel/0"}},
      {"INDICE, -PORCOMPANIA", {"area/2", "Ccosto/1", "Depto /10", "Depto/9", "Nivel/0"}},
      {"INDICE,PORCOMPANIA", {"area/2", "Ccosto/1", "Depto/9", "Depto /10", "Nivel/0"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh queue, because the expected ties depend on the order of adding,
    // which an earlier sort would have changed.
    Queue<QCLEntry> q;
    addLevel(q, "Nivel", 0);
    addLevel(q, "Depto ", 10);
    addLevel(q, "Ccosto", 1);
    addLevel(q, "Depto", 9);
    addLevel(q, "area", 2);
    q.sort(c.order);
    EXPECT_EQ(levels(q), c.expected) << c.order;
  }
}

TEST(Queue, TextsWithoutCaseRuleSortByTheirBytes) {
  Queue<QCNVEntry> q;
  for (const char* code : {"b", "B", "a"}) {
    q.buffer.CONVENIO = code;
    q.add();
  }
  // By bytes 'B' (66) comes before 'a' (97) and 'b' (98); ignoring case would put "a" first.
  q.sort("CONVENIO");
  std::vector<std::string> got;
  for (long i = 1; q.get(i); ++i) got.push_back(q.buffer.CONVENIO.str());
  EXPECT_EQ(got, (std::vector<std::string>{"B", "a", "b"}));
}

TEST(Queue, SortedInsertKeepsTheOrderAndPlacesEqualEntriesAfterTheOthers) {
  Queue<QCLEntry> q;
  std::vector<long> positions;
  for (auto [name, flag] : std::vector<std::pair<const char*, unsigned char>>{
           {"Nivel", 0}, {"Area", 1}, {"Depto", 0}, {"AREA", 2}, {"Ccosto", 3}}) {
    q.buffer.INDICE = name;
    q.buffer.PORCOMPANIA = flag;
    // The positions trace the inserts: Nivel goes to 1, Area before it to 1, Depto between them to
    // 2, AREA behind its equal Area to 2, and Ccosto to 3.
    q.addSorted("INDICE");
    positions.push_back(q.pointer());
  }
  EXPECT_EQ(levels(q), (std::vector<std::string>{"Area/1", "AREA/2", "Ccosto/3", "Depto/0", "Nivel/0"}));
  EXPECT_EQ(positions, (std::vector<long>{1, 1, 2, 2, 3}));
}

class StructureLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests count on these positions: Area 1, Ccosto 2, Nivel/1 3, Nivel/0 4. The two Nivel
    // entries tie, so they keep the order of insertion.
    for (auto [name, flag] : std::vector<std::pair<const char*, unsigned char>>{
             {"Area", 0}, {"Ccosto", 1}, {"Nivel", 1}, {"Nivel", 0}}) {
      q.buffer.INDICE = name;
      q.buffer.PORCOMPANIA = flag;
      q.buffer.CODIGO = "";
      q.addSorted("INDICE");
    }
  }
  Queue<QCLEntry> q;
};

TEST_F(StructureLevels, KeyedFetchFindsTheFirstEntryWhateverTheCaseOfTheName) {
  q.buffer.INDICE = "NIVEL";
  // No entry holds 7, so the fetch succeeds only if PORCOMPANIA is left out of the comparison; the
  // entry found then overwrites it with 1.
  q.buffer.PORCOMPANIA = 7;
  ASSERT_TRUE(q.fetch("INDICE"));
  EXPECT_EQ(q.buffer.INDICE.str(), "Nivel");
  EXPECT_EQ(q.buffer.PORCOMPANIA, 1);
  EXPECT_EQ(q.pointer(), 3);
}

TEST_F(StructureLevels, KeyedFetchOnSeveralFieldsMatchesThemAll) {
  q.buffer.INDICE = "nivel";
  q.buffer.PORCOMPANIA = 0;
  // With the second field in the key, Nivel/1 at position 3 no longer matches and the fetch goes
  // on to position 4.
  ASSERT_TRUE(q.fetch("INDICE,PORCOMPANIA"));
  EXPECT_EQ(q.pointer(), 4);
}

TEST_F(StructureLevels, AFetchThatFindsNothingLeavesTheBufferAsItWas) {
  q.get(2);
  q.buffer.INDICE = "Depto";
  q.buffer.CODIGO = "D10";
  EXPECT_FALSE(q.fetch("INDICE"));
  EXPECT_EQ(q.buffer.INDICE.str(), "Depto");
  EXPECT_EQ(q.buffer.CODIGO.str(), "D10");
  EXPECT_EQ(q.pointer(), 2);
}

TEST_F(StructureLevels, AnOrderNamingAnUnknownFieldIsRefused) {
  EXPECT_THROW(q.sort("INDICE,NOMBRE"), std::invalid_argument);
  EXPECT_THROW(q.fetch(""), std::invalid_argument);
}

TEST(Queue, PositionalOperationsWorkOnTheEntryLastRead) {
  Queue<QCNVEntry> q;
  for (const char* code : {"A", "B", "C"}) {
    q.buffer.CONVENIO = code;
    q.buffer.ESTADO = "";
    q.add();
  }
  ASSERT_TRUE(q.get(2));
  q.buffer.ESTADO = "1";  // the closing marks the period it closed
  // put writes the buffer over entry 2, so B becomes B1. Adding X at position 1 then gives X, A,
  // B1, C, and C is the fourth entry that gets removed.
  ASSERT_TRUE(q.put());
  q.buffer.CONVENIO = "X";
  q.buffer.ESTADO = "";
  q.add(1);
  EXPECT_EQ(q.pointer(), 1);
  ASSERT_TRUE(q.get(4));
  ASSERT_TRUE(q.remove());
  EXPECT_FALSE(q.put());  // nothing is current after a removal
  std::vector<std::string> got;
  for (long i = 1; q.get(i); ++i) got.push_back(q.buffer.CONVENIO.str() + q.buffer.ESTADO.str());
  EXPECT_EQ(got, (std::vector<std::string>{"X", "A", "B1"}));
  EXPECT_FALSE(q.get(0));
  EXPECT_FALSE(q.get(4));
  q.free();
  EXPECT_EQ(q.records(), 0);
  // B was loaded by get(3), the last read that succeeded; the failed get(4) and get(0) left the
  // buffer alone too.
  EXPECT_EQ(q.buffer.CONVENIO.str(), "B");  // free keeps the buffer
}

TEST(Queue, EntryTextsHoldTheirCapacity) {
  QCNVEntry e;
  // Assigning a longer text keeps its beginning and raises no error: 30 characters become 20 here,
  // and "20245" becomes "2024".
  e.CONVENIO = std::string(30, 'c');
  e.ANO = "20245";
  EXPECT_EQ(e.CONVENIO.str(), std::string(20, 'c'));
  EXPECT_EQ(e.ANO.str(), "2024");
}

}  // namespace
}  // namespace qt1cv
