/*
 * Defines the request and response values, starting at zero in each thread.
 */
#include "runtime/ui/globals.h"

namespace qt1cv {

thread_local int GlobalRequest = 0;
thread_local int GlobalResponse = 0;
thread_local int VCRRequest = 0;

}  // namespace qt1cv
