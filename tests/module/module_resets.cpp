// The module's own process-wide state that every test of the module starts without.
#include "module/frame/run_log.h"
#include "support/process_state.h"

namespace qt1cv {
namespace {

// The run log is named in the data folder of its first use: each test names it in its own.
const bool runLogReset = (addTestReset(releaseRunLog), true);

}  // namespace
}  // namespace qt1cv
