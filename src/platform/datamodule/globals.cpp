/*
 * Defines the single instances that all threads of the process share.
 */
#include "platform/datamodule/globals.h"

namespace qt1cv {

Globals GLO;
FrameworkGlobals KRF;
SharedCount CptvAgreementLookupActive;

}  // namespace qt1cv
