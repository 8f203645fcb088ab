// The printer a report prints through: one per thread, so that what one report sets (a printer
// to a file, its copies) never reaches a report running on another thread.
#pragma once
#include <string>

namespace qt1cv {

struct ReportPrinter {
  std::string device;     // blank: the system's default printer
  int copies = 1;
  std::string printFile;  // set: printing writes the report into this file instead
};

// The calling thread's printer.
ReportPrinter& reportPrinter();

// Keeps the calling thread's printer as it is now and puts it back when it ends: what a report
// changes applies to that report only.
class PrinterRestore {
 public:
  PrinterRestore() : saved_(reportPrinter()) {}
  ~PrinterRestore() { reportPrinter() = saved_; }
  PrinterRestore(const PrinterRestore&) = delete;
  PrinterRestore& operator=(const PrinterRestore&) = delete;

 private:
  ReportPrinter saved_;
};

}  // namespace qt1cv
