// CONTEOPAGINAS: the framework's count of the pages the reports produce, told once per page
// after a report's pages exist and before they are shown, printed, filed or mailed.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

void CONTEOPAGINAS(const std::string& pageFile, long pageCount, long pageNumber);

namespace krf {

struct CountedPage {
  std::string file;
  long count = 0, number = 0;
};
// The pages counted on the calling thread since its last call, which forgets them.
std::vector<CountedPage> takeCountedPages();
// Pages counted by the process since it started.
long pagesCounted();

}  // namespace krf
}  // namespace qt1cv
