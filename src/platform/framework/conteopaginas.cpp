/*
 * Each CONTEOPAGINAS call adds an entry to the calling thread's own list and one to a process-wide
 * total.
 */
#include <atomic>
#include <utility>

#include "platform/framework/page_count.h"
#include "runtime/core/journal.h"

namespace qt1cv {

namespace {
std::atomic<long> counted{0};
thread_local std::vector<krf::CountedPage> pagesOfThread;
}  // namespace

void CONTEOPAGINAS(const std::string& pageFile, long pageCount, long pageNumber) {
  if (journal::on())
    journal::call("CONTEOPAGINAS", {journal::text(pageFile), journal::number(pageCount), journal::number(pageNumber)});
  ++counted;
  pagesOfThread.push_back({pageFile, pageCount, pageNumber});
}

namespace krf {

// Empties the thread's list, so a second call returns only what was added since; the total keeps
// its value.
std::vector<CountedPage> takeCountedPages() { return std::exchange(pagesOfThread, {}); }
long pagesCounted() { return counted.load(); }

}  // namespace krf
}  // namespace qt1cv
