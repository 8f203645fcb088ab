// A small demo data set: policies and formats, third parties, agreements with their contracts,
// calendars, concepts and variables. A new installation loads it to show a working module, and
// the tests use it as their fixture.
#pragma once

namespace qt1cv {

struct DemoLoad {
  int added = 0;    // records added
  int present = 0;  // records that were there already (by their unique key) and were left alone
};

// Adds every demo record that the database lacks, all of them in one transaction, through the
// calling thread's file managers. Loading twice adds nothing the second time. Throws
// std::runtime_error (and adds nothing) when the database refuses a record.
DemoLoad loadDemoData();

}  // namespace qt1cv
