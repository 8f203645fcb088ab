#include "platform/datamodule/files/ofi.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
// INDSALARIO reads "Rel_SINDICAL" when the trade's salaries differ by union relation.
const FileLayout& ofiLayout() {
  static const FileLayout layout = LayoutBuilder("OFI")
                                       .longInt("CNSOFI")
                                       .cstring("OFICIO", 21)
                                       .cstring("DESCRIPCION", 151)
                                       .shortInt("NRO_PLAZAS")
                                       .shortInt("OCUPADAS")
                                       .cstring("INDSALARIO", 21)
                                       .cstring("NIVELOF", 13)
                                       .real("PORC1")
                                       .real("PORC2")
                                       .key("OFILLAVE0", {"CNSOFI"})
                                       .key("OFILLAVE", {"OFICIO"})
                                       // an order, not unique
                                       .key("OFILLAVE1", {"DESCRIPCION"}, false)
                                       .build(230);
  return layout;
}

thread_local OFIRecord OFI;

}  // namespace qt1cv
