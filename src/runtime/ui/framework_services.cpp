/*
 * Keeps one process-wide pointer without owning it; framework() loads it once, so the null test
 * and the returned reference agree.
 */
#include "runtime/ui/framework_services.h"

#include <atomic>
#include <stdexcept>

namespace qt1cv {

namespace {
std::atomic<FrameworkServices*> installed{nullptr};
}

FrameworkServices& framework() {
  FrameworkServices* f = installed.load();
  if (!f) throw std::logic_error("no framework services are installed");
  return *f;
}

void setFramework(FrameworkServices* services) { installed.store(services); }

}  // namespace qt1cv
