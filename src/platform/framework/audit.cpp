// The audit log: one entry per image written by a form.
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/core/journal.h"

namespace qt1cv {

Level MAKELOG(const std::string& key, const std::string& fileTag, const std::string& image, int action,
             const std::string& user, long date, long time) {
  // The journal gets only the image's length in bytes, not its content.
  if (journal::on())
    journal::call("MAKELOG", {journal::text(key), journal::text(fileTag), journal::number(long(image.size())) + " bytes",
                              journal::number(action), journal::text(user), journal::number(date), journal::number(time)});
  auto& f = krf::frameworkFiles();
  f.audit.clear();
  f.audit.LLAVE = clip(key);
  f.audit.ARCHIVO = clip(fileTag);
  // The image goes in unclipped, unlike the other texts.
  f.audit.setText(f.audit.IMAGEN.index(), image);
  f.audit.ACCION = action;
  f.audit.USUARIO = clip(user);
  f.audit.FECHA = date;
  f.audit.HORA = time;
  // The insert's level goes back to the caller, which alone learns that an entry was not written.
  return f.auditFile.tryInsert();
}

namespace krf {

std::vector<AuditEntry> auditEntries(const std::string& key) {
  std::vector<AuditEntry> out;
  // Other users get an empty list, the same answer as for a key without entries.
  if (!currentUserIsAdmin()) return out;
  auto& f = frameworkFiles();
  f.audit.clear();
  f.audit.LLAVE = clip(key);
  // The key field must be filled before this, as the read starts from its value.
  f.auditFile.setFrom(f.audit.LOGLLAVE);
  // Ends at the first entry of another key, or when next finds no more. Each entry is copied out
  // because the following read reuses the buffer.
  while (f.auditFile.next() == Level::Benign && f.audit.LLAVE == clip(key)) {
    out.push_back({f.audit.LLAVE.clip(), f.audit.ARCHIVO.clip(), f.audit.IMAGEN.str(), f.audit.USUARIO.clip(),
                   static_cast<int>(f.audit.ACCION.lng()), f.audit.FECHA.lng(), f.audit.HORA.lng()});
  }
  return out;
}

}  // namespace krf
}  // namespace qt1cv
