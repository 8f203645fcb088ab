// The process-wide globals of the data module: `GLO:X` is `GLO.X`, `KRF:X` is `KRF.X`, and the
// queues' entry fields `QCL:INDICE` are `GLO.QCL.lock()->buffer.INDICE`. One instance each, shared
// by every thread; each access is guarded (runtime/core/shared.h, runtime/core/queue.h), a
// sequence of accesses is not atomic as a whole.
// Texts hold their declared capacity: CSTRING(n) holds n-1 characters, STRING(n) holds n.
#pragma once
#include "runtime/core/queue.h"
#include "runtime/core/shared.h"

namespace qt1cv {

using SharedByte = SharedNumber<unsigned char>;
using SharedShort = SharedNumber<short>;
using SharedLong = SharedNumber<long>;  // LONG, and DATE and TIME as day numbers and clock values
using SharedReal = SharedNumber<double>;

// GLO:QCNV: one agreement period to close; ESTADO "1" once the closing closed it.
struct QCNVEntry {
  FixedText<20> CONVENIO;
  FixedText<4> ANO;
  FixedText<2> MES;
  FixedText<2> PRD;
  FixedText<1> ESTADO;
  static const QueueFields<QCNVEntry>& fields() {
    static const QueueFields<QCNVEntry> f{
        queueField("CONVENIO", &QCNVEntry::CONVENIO), queueField("ANO", &QCNVEntry::ANO),
        queueField("MES", &QCNVEntry::MES),           queueField("PRD", &QCNVEntry::PRD),
        queueField("ESTADO", &QCNVEntry::ESTADO)};
    return f;
  }
};

// GLO:QCL: one structure level of the user's company. Level names compare without regard to
// case, so that every spelling the forms ask for ("Nivel", "NIVEL") finds its level.
struct QCLEntry {
  FixedText<60> INDICE;
  FixedText<20> CODIGO;
  unsigned char PORCOMPANIA = 0;  // non-zero: the level's codes are kept per company (DTX)
  static const QueueFields<QCLEntry>& fields() {
    static const QueueFields<QCLEntry> f{queueField("INDICE", &QCLEntry::INDICE, QueueCompare::NoCase),
                                         queueField("CODIGO", &QCLEntry::CODIGO),
                                         queueField("PORCOMPANIA", &QCLEntry::PORCOMPANIA)};
    return f;
  }
};

// GLO:TAB_C (entry prefix TBC): the concept of the budget lines being written.
struct TBCEntry {
  FixedText<4> CONCEPTO;  // STRING(4)
  static const QueueFields<TBCEntry>& fields() {
    static const QueueFields<TBCEntry> f{queueField("CONCEPTO", &TBCEntry::CONCEPTO)};
    return f;
  }
};

// GLO:QPTOI: policy text read by the trace line of the budget-line writer.
struct QPTOIEntry {
  FixedText<20> POLITICA;
  static const QueueFields<QPTOIEntry>& fields() {
    static const QueueFields<QPTOIEntry> f{queueField("POLITICA", &QPTOIEntry::POLITICA)};
    return f;
  }
};

// GLO: globals. Capacities not fixed by the module's use are this stand-in's choice.
struct Globals {
  // The current agreement or contract, and a contract's agreement.
  SharedText CONVENIO{20};  // CSTRING(21)
  SharedText CNV_D{20};     // CSTRING(21), a CNVT.NIT
  // User, company and report stamp.
  SharedText CIAUSR{20};   // CSTRING(21), the user's company
  SharedText EMPRESA{100};  // CSTRING(101), company name on reports and logs
  SharedText USUARIO{20};   // STRING(20)
  SharedLong FECHA;         // DATE
  SharedLong HORA;          // TIME
  // Period closing.
  Guarded<Queue<QCNVEntry>> QCNV;
  SharedText ANO{4};  // CSTRING(5)
  SharedText MES{2};  // CSTRING(3)
  SharedText PRD{2};  // CSTRING(3)
  SharedLong TREG;
  SharedLong REGCPT;
  SharedLong F_CIERRE;        // DATE
  SharedText PATHDLL{255};    // CSTRING(256), ends with its path separator
  SharedText IND_CONVENIO{10};  // CSTRING(11), a number held as text
  // Progress of the long runs.
  SharedText NMBEMP{160};  // CSTRING(161); also the employee names shown in lists
  SharedText DSCCPT{35};   // CSTRING(36)
  SharedLong HRAINI;       // TIME
  SharedLong HRAFNL;       // TIME
  SharedLong HRATTL;       // TIME, elapsed
  SharedLong NUMERO;       // shown as a time
  SharedReal HORAS;
  SharedReal VARIABLE;
  SharedReal VALORES;
  // Lookups and their selectors.
  SharedText TIPOPLT{20};    // STRING(20): 'Politica' or 'Documento'
  SharedText BODEGA{2};      // CSTRING(3)
  SharedText INDICE{20};     // CSTRING(21)
  SharedText INDICEMTD{20};  // CSTRING(21)
  Guarded<Queue<QCLEntry>> QCL;
  // Work globals of the quote engines.
  SharedLong F_INICIAL;  // DATE
  SharedLong F_FINAL;    // DATE
  Guarded<Queue<TBCEntry>> TAB_C;
  SharedReal W_VLR_LIQ;
  SharedReal W_HRS_LIQ;
  SharedText TP_ITEM{20};  // CSTRING(21)
  Guarded<Queue<QPTOIEntry>> QPTOI;
  // Globals of the module itself (quote management window, contract quote browse and reports).
  SharedLong CNSCNVZ;
  SharedLong CNVCZ;
  SharedShort MESES;
  SharedText NOMBRE{150};  // CSTRING(151)
};

// KRF: globals of the framework library.
// KRF:SELFSV is not kept: the row-visibility check takes the row's code as an argument of the
// call, so no shared group carries it between the browse and the check.
struct FrameworkGlobals {
  SharedText USUARIO{20};     // the signed-on user
  SharedText APLICACION{20};  // application code of the rights checks
  SharedText GRUPO{20};       // security group (as long as the framework's tables hold)
  SharedText PROCESO{25};     // STRING(25): the running procedure's name string
  SharedText COMPANIA{20};    // CSTRING(21), handed to the mail call
  SharedText CNFOPCION{30};   // the version text
  // Rights flags left by the rights check.
  SharedByte A_ADI;
  SharedByte A_MOD;
  SharedByte A_BOR;
  SharedByte A_VERONLY;
  // Output device and printing preferences of the reports.
  SharedText DESTINO{9};      // STRING(9)
  SharedText TMPFILE{255};    // STRING(60) in the framework: wider here, so that a path is never cut
  SharedText GENPRINT{30};    // CSTRING(31)
  SharedText SAVPRINTER{30};  // STRING(30)
  SharedShort NCOPIAS;
  SharedText LOGO{255};  // CSTRING(256)
  SharedByte SLCFONT;
  SharedText TYPEFACE{20};  // STRING(20)
  SharedLong FONTSIZE;
  SharedLong FONTCOLOR;
  SharedLong FONTSTYLE;
  SharedByte LANDSCAPE;
};

extern Globals GLO;
extern FrameworkGlobals KRF;

// 1 while a concept form handles its agreement field; read by the complementary-data hub.
extern SharedCount CptvAgreementLookupActive;

}  // namespace qt1cv
