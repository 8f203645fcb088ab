// How the demo data is added: each section fills records through one loader, which adds a
// record only when its unique key does not find it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/datamodule/demo_data.h"
#include "runtime/data/file_manager.h"

namespace qt1cv::demo {

constexpr int kYear = 2024;
constexpr const char* kCompany = "01";    // the demo user's company (GLO:CIAUSR)
constexpr const char* kWarehouse = "01";  // the warehouse a blank GLO:BODEGA becomes
constexpr const char* kServiceTable = "CNV:SERVICIO";  // the MTD table of the service codes

std::string twoDigits(int n);

// Opens each file on its first record and closes what it opened when it goes.
class Loader {
 public:
  Loader() = default;
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // `fill` sets the record in the cleared buffer, its key fields included.
  void add(FileManager& file, const Key& key, const std::function<void()>& fill);
  // For a file that holds one row and has no key: added when the file is empty.
  void addSole(FileManager& file, const std::function<void()>& fill);

  DemoLoad result() const { return result_; }

 private:
  void use(FileManager& file);
  void insert(FileManager& file);
  std::vector<FileManager*> opened_;
  DemoLoad result_;
};

// Rows of a code table: each code with its description.
struct CodeRow {
  const char* code;
  const char* description;
};
void addCodeRows(Loader& load, FileManager& file, const Key& key, Field& code, Field& description,
                 const std::vector<CodeRow>& rows);

// The sections, in the order they are loaded (later ones name codes of earlier ones).
void addStructure(Loader& load);         // TRC, DTR, DTX, DTS, DTUP and their descriptions
void addEmployeeCodes(Loader& load);     // payrolls, relations, contracts, shifts, groupings, ...
void addCatalogues(Loader& load);        // trades, articles, price lists, stock, services
void addEmployees(Loader& load);         // EMP, HSL, trade salaries
void addAgreements(Loader& load);        // policies, clients, agreements, contracts, calendars, concepts
void addAgreementTables(Loader& load);   // relations, structure codes, articles, services, trades, quotes
void addAssignments(Loader& load);       // EMPV, EMPZ
void addSettings(Loader& load);          // configuration rows, general parameters, quote reference rows

}  // namespace qt1cv::demo
