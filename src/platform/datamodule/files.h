// The data files of the data module: each file's record buffer (`CNV`), file manager
// (`Access.CNV`) and relation manager (`Relate.CNV`), one of each per thread.
#pragma once
#include <vector>

#include "platform/datamodule/files/agc.h"
#include "platform/datamodule/files/agd.h"
#include "platform/datamodule/files/agr.h"
#include "platform/datamodule/files/are.h"
#include "platform/datamodule/files/art.h"
#include "platform/datamodule/files/bcu.h"
#include "platform/datamodule/files/cad.h"
#include "platform/datamodule/files/cco.h"
#include "platform/datamodule/files/ccov.h"
#include "platform/datamodule/files/cnm.h"
#include "platform/datamodule/files/cnv.h"
#include "platform/datamodule/files/cnva.h"
#include "platform/datamodule/files/cnvo.h"
#include "platform/datamodule/files/cnvr.h"
#include "platform/datamodule/files/cnvs.h"
#include "platform/datamodule/files/cnvt.h"
#include "platform/datamodule/files/cnvz.h"
#include "platform/datamodule/files/cpc.h"
#include "platform/datamodule/files/cpt.h"
#include "platform/datamodule/files/cptv.h"
#include "platform/datamodule/files/cpv.h"
#include "platform/datamodule/files/ctb.h"
#include "platform/datamodule/files/cvrv.h"
#include "platform/datamodule/files/dpt.h"
#include "platform/datamodule/files/dtr.h"
#include "platform/datamodule/files/dts.h"
#include "platform/datamodule/files/dtup.h"
#include "platform/datamodule/files/dtx.h"
#include "platform/datamodule/files/emp.h"
#include "platform/datamodule/files/empv.h"
#include "platform/datamodule/files/empz.h"
#include "platform/datamodule/files/hor.h"
#include "platform/datamodule/files/hsl.h"
#include "platform/datamodule/files/lip.h"
#include "platform/datamodule/files/mtd.h"
#include "platform/datamodule/files/mtr.h"
#include "platform/datamodule/files/nom.h"
#include "platform/datamodule/files/ofi.h"
#include "platform/datamodule/files/osa.h"
#include "platform/datamodule/files/plt.h"
#include "platform/datamodule/files/pro.h"
#include "platform/datamodule/files/ptom.h"
#include "platform/datamodule/files/rel.h"
#include "platform/datamodule/files/rlp.h"
#include "platform/datamodule/files/rru.h"
#include "platform/datamodule/files/rsi.h"
#include "platform/datamodule/files/sai.h"
#include "platform/datamodule/files/sci.h"
#include "platform/datamodule/files/sec.h"
#include "platform/datamodule/files/tcot.h"
#include "platform/datamodule/files/tnm.h"
#include "platform/datamodule/files/trc.h"
#include "platform/datamodule/files/tur.h"
#include "platform/datamodule/files/tva.h"
#include "platform/datamodule/files/vsv.h"
#include "platform/datamodule/files/vsy.h"
// Files only the period closing opens, for the policies it calls.
#include "platform/datamodule/files/acec.h"
#include "platform/datamodule/files/cftp.h"
#include "platform/datamodule/files/ipf.h"
#include "platform/datamodule/files/wdum.h"
#include "platform/datamodule/files/qtc.h"
#include "platform/datamodule/files/fct.h"
#include "platform/datamodule/files/fcti.h"
#include "platform/datamodule/files/trf.h"
#include "platform/datamodule/files/ipfr.h"
#include "platform/datamodule/files/epr.h"
#include "platform/datamodule/files/cugh.h"
#include "platform/datamodule/files/mvm.h"
#include "runtime/data/file_manager.h"

namespace qt1cv {

// Pairs each record buffer with a file manager of the same name, so that code works on a file
// through `Access.CNV` while the plain `CNV` stays its record. Each member has a default
// initialiser, so building the struct takes no arguments and binds the managers to their buffers
// in declaration order. Adding a file takes its header among the includes above, a member here and
// one in RelateFiles below, which lists the same files in the same order.
struct AccessFiles {
  // The `qt1cv::` qualifier is required: inside the struct a plain `CNV` means the member being
  // declared, so the manager would be initialised from itself. The qualified name reaches the
  // thread_local buffer, and so the instance of the thread that is constructing this struct.
  FileManager CNV{qt1cv::CNV};
  FileManager CNVZ{qt1cv::CNVZ};
  FileManager PTOM{qt1cv::PTOM};
  FileManager CAD{qt1cv::CAD};
  FileManager CPC{qt1cv::CPC};
  FileManager RRU{qt1cv::RRU};
  FileManager CNVR{qt1cv::CNVR};
  FileManager CNVT{qt1cv::CNVT};
  FileManager CNVA{qt1cv::CNVA};
  FileManager CNVS{qt1cv::CNVS};
  FileManager CNVO{qt1cv::CNVO};
  // Naming the buffer here also makes sure it exists: if this thread has not used ART yet,
  // ARTRecord is constructed first, which fetches the shared layout from artLayout() and binds its
  // fields and keys, and only then does the manager receive it.
  FileManager ART{qt1cv::ART};
  FileManager RLP{qt1cv::RLP};
  FileManager LIP{qt1cv::LIP};
  FileManager SAI{qt1cv::SAI};
  FileManager MTD{qt1cv::MTD};
  FileManager OFI{qt1cv::OFI};
  FileManager CPT{qt1cv::CPT};
  FileManager CPTV{qt1cv::CPTV};
  FileManager CVRV{qt1cv::CVRV};
  FileManager CCOV{qt1cv::CCOV};
  FileManager CPV{qt1cv::CPV};
  FileManager EMP{qt1cv::EMP};
  FileManager EMPV{qt1cv::EMPV};
  FileManager EMPZ{qt1cv::EMPZ};
  FileManager TRC{qt1cv::TRC};
  FileManager DTR{qt1cv::DTR};
  FileManager DTX{qt1cv::DTX};
  FileManager DTS{qt1cv::DTS};
  FileManager DTUP{qt1cv::DTUP};
  FileManager HSL{qt1cv::HSL};
  FileManager OSA{qt1cv::OSA};
  FileManager TNM{qt1cv::TNM};
  FileManager NOM{qt1cv::NOM};
  FileManager CNM{qt1cv::CNM};
  FileManager CTB{qt1cv::CTB};
  FileManager REL{qt1cv::REL};
  FileManager RSI{qt1cv::RSI};
  FileManager SEC{qt1cv::SEC};
  FileManager SCI{qt1cv::SCI};
  FileManager TUR{qt1cv::TUR};
  FileManager HOR{qt1cv::HOR};
  FileManager ARE{qt1cv::ARE};
  FileManager DPT{qt1cv::DPT};
  FileManager CCO{qt1cv::CCO};
  FileManager MTR{qt1cv::MTR};
  FileManager TVA{qt1cv::TVA};
  FileManager TCOT{qt1cv::TCOT};
  FileManager AGC{qt1cv::AGC};
  FileManager AGR{qt1cv::AGR};
  FileManager AGD{qt1cv::AGD};
  FileManager BCU{qt1cv::BCU};
  FileManager PRO{qt1cv::PRO};
  FileManager PLT{qt1cv::PLT};
  FileManager VSV{qt1cv::VSV};
  FileManager VSY{qt1cv::VSY};
  // The files of the period closing start here. Their managers and buffers are constructed with
  // the rest on every thread that uses Access, whether or not that thread runs a closing.
  FileManager ACEC{qt1cv::ACEC};
  FileManager CFTP{qt1cv::CFTP};
  FileManager IPF{qt1cv::IPF};
  FileManager WDUM{qt1cv::WDUM};
  FileManager QTC{qt1cv::QTC};
  FileManager FCT{qt1cv::FCT};
  FileManager FCTI{qt1cv::FCTI};
  FileManager TRF{qt1cv::TRF};
  FileManager IPFR{qt1cv::IPFR};
  FileManager EPR{qt1cv::EPR};
  FileManager CUGH{qt1cv::CUGH};
  FileManager MVM{qt1cv::MVM};

  // Every file manager of the thread, for start-up steps that apply to all files.
  std::vector<FileManager*> all();
};

// Each thread's set is constructed no later than its first use there and destroyed when the thread
// ends. A pointer or reference to one of these managers therefore belongs to one thread: handed to
// another, it would still name the first thread's manager, and it would dangle once that thread
// had ended. A new thread starts with fresh buffers, not with the current records of the thread
// that started it.
extern thread_local AccessFiles Access;

// The relation managers, with the relations between the files (files.cpp).
struct RelateFiles {
  // The body runs after the member initialisers below, so each relation manager is already
  // attached to its file manager when the relations are set up, whatever order they are set up in.
  RelateFiles();
  // Takes the file manager, not the record buffer, so the chain runs from `Relate.CNV` through
  // `Access.CNV` to the `CNV` record. On a thread that has not touched Access yet, this
  // initialiser constructs Access first, and the buffers with it, so callers need no set-up order
  // between the two. Destruction runs the other way round, so Relate goes before Access when the
  // thread ends.
  RelationManager CNV{Access.CNV};
  RelationManager CNVZ{Access.CNVZ};
  RelationManager PTOM{Access.PTOM};
  RelationManager CAD{Access.CAD};
  RelationManager CPC{Access.CPC};
  RelationManager RRU{Access.RRU};
  RelationManager CNVR{Access.CNVR};
  RelationManager CNVT{Access.CNVT};
  RelationManager CNVA{Access.CNVA};
  RelationManager CNVS{Access.CNVS};
  RelationManager CNVO{Access.CNVO};
  RelationManager ART{Access.ART};
  RelationManager RLP{Access.RLP};
  RelationManager LIP{Access.LIP};
  RelationManager SAI{Access.SAI};
  RelationManager MTD{Access.MTD};
  RelationManager OFI{Access.OFI};
  RelationManager CPT{Access.CPT};
  RelationManager CPTV{Access.CPTV};
  RelationManager CVRV{Access.CVRV};
  // Member and argument must name the same file. The file managers share one type, so the compiler
  // would also accept `Access.CCO` here, and `Relate.CCOV` would then be attached to the wrong
  // file.
  RelationManager CCOV{Access.CCOV};
  RelationManager CPV{Access.CPV};
  RelationManager EMP{Access.EMP};
  RelationManager EMPV{Access.EMPV};
  RelationManager EMPZ{Access.EMPZ};
  RelationManager TRC{Access.TRC};
  RelationManager DTR{Access.DTR};
  RelationManager DTX{Access.DTX};
  RelationManager DTS{Access.DTS};
  RelationManager DTUP{Access.DTUP};
  RelationManager HSL{Access.HSL};
  RelationManager OSA{Access.OSA};
  RelationManager TNM{Access.TNM};
  RelationManager NOM{Access.NOM};
  RelationManager CNM{Access.CNM};
  RelationManager CTB{Access.CTB};
  RelationManager REL{Access.REL};
  RelationManager RSI{Access.RSI};
  RelationManager SEC{Access.SEC};
  RelationManager SCI{Access.SCI};
  RelationManager TUR{Access.TUR};
  RelationManager HOR{Access.HOR};
  RelationManager ARE{Access.ARE};
  RelationManager DPT{Access.DPT};
  RelationManager CCO{Access.CCO};
  RelationManager MTR{Access.MTR};
  RelationManager TVA{Access.TVA};
  RelationManager TCOT{Access.TCOT};
  RelationManager AGC{Access.AGC};
  RelationManager AGR{Access.AGR};
  RelationManager AGD{Access.AGD};
  RelationManager BCU{Access.BCU};
  RelationManager PRO{Access.PRO};
  RelationManager PLT{Access.PLT};
  RelationManager VSV{Access.VSV};
  RelationManager VSY{Access.VSY};
  RelationManager ACEC{Access.ACEC};
  RelationManager CFTP{Access.CFTP};
  RelationManager IPF{Access.IPF};
  RelationManager WDUM{Access.WDUM};
  RelationManager QTC{Access.QTC};
  RelationManager FCT{Access.FCT};
  RelationManager FCTI{Access.FCTI};
  RelationManager TRF{Access.TRF};
  RelationManager IPFR{Access.IPFR};
  RelationManager EPR{Access.EPR};
  RelationManager CUGH{Access.CUGH};
  RelationManager MVM{Access.MVM};
};

// The constructor runs once for each thread's instance, so the relations are set up per thread and
// not once for the program. What one thread changes in its relation managers does not reach those
// of another.
extern thread_local RelateFiles Relate;

// Registers the layout of every data file with the database (their tables are created on first use).
void registerDataFiles();

}  // namespace qt1cv
