#include "platform/calc/calc.h"
#include "runtime/core/text.h"

namespace qt1cv {

SqlText FNSQLFMT(std::string_view value) { return SqlText::literal(clip(value)); }

}  // namespace qt1cv
