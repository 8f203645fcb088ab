#include "platform/framework/tables.h"

#include "runtime/data/database.h"

namespace qt1cv::krf {

const FileLayout& usersLayout() {
  static const FileLayout l = LayoutBuilder("KUSR")
                                  .cstring("USUARIO", 65)
                                  .cstring("GRUPO", 5)
                                  .cstring("NOMBRE", 61)
                                  .cstring("EMPRESA", 61)
                                  .cstring("CIAUSR", 5)
                                  .byte("ADMIN")
                                  .key("USRLLAVE", {"USUARIO"})
                                  .build(65 + 5 + 61 + 61 + 5 + 1);
  return l;
}

const FileLayout& rightsLayout() {
  static const FileLayout l = LayoutBuilder("KDER")
                                  .cstring("APLICACION", 21)
                                  .cstring("GRUPO", 5)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .byte("A_ADI")
                                  .byte("A_MOD")
                                  .byte("A_BOR")
                                  .byte("A_VERONLY")
                                  .key("DERLLAVE", {"APLICACION", "GRUPO", "PROCEDIMIENTO"})
                                  .build(21 + 5 + 41 + 4);
  return l;
}

const FileLayout& controlRulesLayout() {
  static const FileLayout l = LayoutBuilder("KSCC")
                                  .cstring("APLICACION", 21)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .cstring("CONTROL", 42)
                                  .cstring("GRUPO", 5)
                                  .cstring("MODO", 2)
                                  .cstring("LETRA", 2)
                                  .key("SCCLLAVE", {"APLICACION", "PROCEDIMIENTO", "CONTROL", "GRUPO"})
                                  .build(21 + 41 + 42 + 5 + 2 + 2);
  return l;
}

const FileLayout& fileSettingsLayout() {
  static const FileLayout l = LayoutBuilder("KSFL")
                                  .cstring("ARCHIVO", 42)
                                  .cstring("LLAVELOG", 19)
                                  .cstring("SEGC", 2)
                                  .cstring("SEGU", 2)
                                  .cstring("SEGT", 2)
                                  .key("SFLLLAVE", {"ARCHIVO"})
                                  .build(42 + 19 + 6);
  return l;
}

const FileLayout& fieldRulesLayout() {
  static const FileLayout l = LayoutBuilder("KSFC")
                                  .cstring("ARCHIVO", 42)
                                  .cstring("CONTROL", 42)
                                  .cstring("GRUPO", 5)
                                  .cstring("PROMPT", 21)
                                  .cstring("NC", 2)
                                  .cstring("NR", 2)
                                  .cstring("SR", 2)
                                  .cstring("NV", 2)
                                  .cstring("NM", 2)
                                  .key("SFCLLAVE", {"ARCHIVO", "CONTROL", "GRUPO"})
                                  .build(42 + 42 + 5 + 21 + 10);
  return l;
}

const FileLayout& auditLayout() {
  static const FileLayout l = LayoutBuilder("KLOG")
                                  .cstring("LLAVE", 19)
                                  .cstring("ARCHIVO", 42)
                                  .reserved("IMAGEN", 1500)
                                  .byte("ACCION")
                                  .cstring("USUARIO", 65)
                                  .longInt("FECHA")
                                  .longInt("HORA")
                                  .key("LOGLLAVE", {"LLAVE", "FECHA", "HORA"}, false)
                                  .build(19 + 42 + 1500 + 1 + 65 + 8);
  return l;
}

const FileLayout& hiddenRowsLayout() {
  static const FileLayout l = LayoutBuilder("KSFV")
                                  .cstring("GRUPO", 5)
                                  .cstring("CLASE", 21)
                                  .cstring("CODIGO", 21)
                                  .key("SFVLLAVE", {"GRUPO", "CLASE", "CODIGO"})
                                  .build(5 + 21 + 21);
  return l;
}

const FileLayout& procedureSettingsLayout() {
  static const FileLayout l = LayoutBuilder("KSPR")
                                  .cstring("APLICACION", 21)
                                  .cstring("PROCEDIMIENTO", 41)
                                  .cstring("REGLAS", 2)
                                  .key("SPRLLAVE", {"APLICACION", "PROCEDIMIENTO"})
                                  .build(21 + 41 + 2);
  return l;
}

FrameworkFiles::FrameworkFiles() {
  for (FileManager* f :
       {&usersFile, &rightsFile, &controlRulesFile, &fileSettingsFile, &fieldRulesFile, &auditFile, &hiddenRowsFile})
    f->open();
  procedureSettingsFile.open();
}

FrameworkFiles::~FrameworkFiles() = default;

FrameworkFiles& frameworkFiles() {
  thread_local FrameworkFiles files;
  return files;
}

void registerFrameworkTables() {
  for (const FileLayout* l : {&usersLayout(), &rightsLayout(), &controlRulesLayout(), &fileSettingsLayout(),
                              &fieldRulesLayout(), &auditLayout(), &hiddenRowsLayout()})
    Database::registerLayout(*l);
  Database::registerLayout(procedureSettingsLayout());
}

}  // namespace qt1cv::krf
