// The copy of one agreement's set-up (the pattern) onto every agreement whose code lies in a
// range: its calendar periods within a period range, and its concepts with their variables
// within a concept range. Each copied row keeps every column of the pattern's row but the
// agreement code.
//
// Each receiving agreement's copy is one transaction: kept whole, or, when a row cannot be
// written for a reason other than the receiver holding it already, undone and reported in the
// run log while the run goes on with the next agreement. The pattern's rows of each step are read
// whole before any is added, so a pattern inside the range is copied onto itself like any other
// receiver (its rows are refused as held already).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qt1cv {

struct AgreementCopy {
  std::string pattern;                // LOC:VRBINI
  std::string first, last;            // LOC:VRBFNL, LOC:CNV_H
  bool calendars = true;              // LOC:DUPCPV
  bool concepts = true;               // LOC:DUPCPTV
  std::string lowPeriod, highPeriod;  // year, month and period joined, each part without trailing blanks
  std::string lowConcept, highConcept;  // LOC:CPTV_D, LOC:CPTV_H
  bool debug = false;                 // QTCV:DupCNV: the statements and every row go to the run log
};

// What the run tells its window while it goes.
struct AgreementCopyHooks {
  std::function<void()> row = {};                                // before each row worked on (the event pump)
  std::function<void(const std::string& text)> progress = {};    // the progress line
  std::function<bool()> stopAsked = {};                          // after each agreement: end the run here
};

struct AgreementCopyResult {
  std::int64_t agreements = 0;      // receiving agreements processed (copied, or undone)
  std::int64_t rowsAdded = 0;       // rows added over the whole run
  std::vector<std::string> failed;  // receivers whose copy was undone, in code order
  bool stopped = false;             // ended by stopAsked before the end of the range
};

// The period key of a year, month and period: the three without trailing blanks, joined.
std::string periodKey(const std::string& year, const std::string& month, const std::string& period);

// Runs the copy on the calling thread's files and connection (CNV, CPV, CPTV, CVRV and the run
// log open). A statement the database refuses raises the stop dialog; a refused read of the
// pattern's rows undoes that receiver's copy like a refused write.
AgreementCopyResult DuplicarConvenios(const AgreementCopy& copy, const AgreementCopyHooks& hooks = {});

}  // namespace qt1cv
