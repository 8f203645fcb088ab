// The demo data set: a company "01" with its structure levels and codes, employees with their
// payroll, salary history and assignments, trades, articles with price lists and stock,
// services, policies and formats, third parties, agreements with their contracts, calendars,
// concepts and variables, relations, quote items, the quote engines' reference rows and the
// settings the reports need. A new installation loads it to show a working module, and the tests
// use it as their fixture.
#pragma once
#include <vector>

namespace qt1cv {

class FileManager;

struct DemoLoad {
  int added = 0;    // records added
  int present = 0;  // records that were there already (by their unique key) and were left alone
};

// Adds every demo record that the database lacks, all of them in one transaction, through the
// calling thread's file managers. Loading twice adds nothing the second time. Throws
// std::runtime_error (and adds nothing) when the database refuses a record.
DemoLoad loadDemoData();

// The calling thread's file managers of every file the demo data fills.
std::vector<FileManager*> demoFiles();

}  // namespace qt1cv
