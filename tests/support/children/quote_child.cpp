// A quote generation in a process of its own, so that a test can kill it at any moment:
//   quote_child sqlite|postgres LOCATION AGREEMENT
// generates the budget of AGREEMENT (O_COTIZAR option 2); no window, no display.
#include <cstring>
#include <iostream>

#include "module/quotes/quotes.h"
#include "runtime/data/database.h"

int main(int argc, char** argv) {
  using namespace qt1cv;
  if (argc != 4) {
    std::cerr << "usage: quote_child sqlite|postgres LOCATION AGREEMENT\n";
    return 2;
  }
  bool postgres = std::strcmp(argv[1], "postgres") == 0;
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, argv[2]});
  O_COTIZAR("N", 2, argv[3], 0);
  std::cout << "done\n";
  return 0;
}
