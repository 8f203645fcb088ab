#include "platform/datamodule/globals.h"

namespace qt1cv {

Globals GLO;
FrameworkGlobals KRF;
SharedByte CptvAgreementLookupActive{0};

}  // namespace qt1cv
