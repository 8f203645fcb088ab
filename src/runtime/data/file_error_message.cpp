/*
 * Builds the Spanish texts a clerk reads when a file operation or a whole procedure fails.
 * fileErrorMessage takes a pair of sentences chosen by error code and joins them and the driver's
 * text with '|', which parts the lines shown. procedureFailureMessage starts from an exception
 * instead and asks errorCodeOf only whether the database was busy. Nothing is kept between calls.
 */
#include "runtime/data/error.h"

namespace qt1cv {

namespace {

// "el registro C001 del archivo CNV", or "un registro del archivo CNV" when its key is unknown.
std::string theRecord(const std::string& file, const std::string& record) {
  return (record.empty() ? "un registro" : "el registro " + record) + " del archivo " + file;
}

struct Advice {
  std::string happened;
  std::string todo;
};

Advice adviceFor(int code, const std::string& file, const ErrorStatus& status) {
  const std::string record = theRecord(file, status.record);
  switch (code) {
    case ErrorCode::DatabaseBusy:
      // With no key known the advice stays blank and its line is dropped. With C001 in CNV it
      // reads "No se grabo el registro C001 del archivo CNV."
      return {errorTextOf(code), status.record.empty() ? "" : "No se grabo " + record + "."};
    case ErrorCode::DuplicateKey:
      // Spelled out here because theRecord ends in "del archivo", while this sentence needs "en el
      // archivo".
      return {"Ya existe " + (status.record.empty() ? "un registro con la misma clave en el archivo " + file
                                                    : "el registro " + status.record + " en el archivo " + file) + ".",
              "Cambie la clave y vuelva a grabar, o busque el registro que ya existe."};
    case ErrorCode::RecordNotFound:
      return {"No se encontro " + record + ": otro usuario pudo haberlo borrado.",
              "Cierre la ventana y vuelva a buscar el registro."};
    case ErrorCode::RecordNotAvailable:
      return {"No hay mas registros en el archivo " + file + ".", "Vuelva a buscar desde el principio."};
    case ErrorCode::FileNotOpen:
      return {"El archivo " + file + " no esta abierto.",
              "Cierre la ventana y vuelva a abrirla; si se repite, avise a soporte."};
    case ErrorCode::NoCurrentRecord:
      return {"No se ha leido " + record + " que se quiere grabar o borrar.",
              "Cierre la ventana y vuelva a abrir el registro."};
    case ErrorCode::NumbersExhausted:
      return {"No quedan numeros libres en el archivo " + file + ": no se puede agregar " + record + ".",
              "Avise a soporte."};
    case ErrorCode::StatementTooLong:
      return {"La consulta del archivo " + file + " es demasiado larga.", "Acote la seleccion y vuelva a intentarlo."};
    case ErrorCode::RelatedRecords:
      return {"No se puede cambiar ni borrar " + record + ": tiene registros relacionados.",
              "Borre o cambie primero los registros relacionados."};
    default:
      // Codes without a case of their own end here, FileSystemError among them. The "texto de
      // abajo" is the driver's text that fileErrorMessage appends.
      return {"No se pudo leer o grabar " + record + ".",
              "Intente de nuevo; si se repite, avise a soporte con el texto de abajo."};
  }
}

}  // namespace

std::string fileErrorMessage(int code, const std::string& file, const ErrorStatus& status) {
  Advice a = adviceFor(code, file, status);
  std::string message = a.happened;
  // A blank part adds no '|', so no empty line is shown: RecordNotAvailable on CNV without a
  // driver text gives "No hay mas registros en el archivo CNV.|Vuelva a buscar desde el
  // principio."
  if (!a.todo.empty()) message += "|" + a.todo;
  std::string support = status.fileError.empty() ? std::string() : file + ": " + status.fileError;
  if (!support.empty()) message += "|" + support;
  return message;
}

std::string procedureFailureMessage(const std::exception* failure) {
  const std::string unfinished = "El proceso termino antes de tiempo: lo que no alcanzo a grabar quedo como estaba.";
  // The null test comes first because errorCodeOf needs an exception to look at. A busy database
  // is told without the failure's own text.
  if (failure && errorCodeOf(*failure) == ErrorCode::DatabaseBusy)
    return errorTextOf(ErrorCode::DatabaseBusy) + "|" + unfinished;
  return unfinished + "|Vuelva a intentarlo; si se repite, avise a soporte con el texto de abajo.|" +
         (failure ? std::string(failure->what()) : std::string("error desconocido"));
}

std::string fileErrorCaption(int code) { return code == ErrorCode::DatabaseBusy ? "Atencion" : "Error"; }

}  // namespace qt1cv
