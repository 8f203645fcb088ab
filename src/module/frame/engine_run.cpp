/*
 * A thread-local count lets nested runs on one thread share the process-wide mutex: the first run
 * locks it, the last unlocks it, and a wait on the user parks the count together with two globals.
 */
#include "module/frame/engine_run.h"

#include <mutex>

#include "platform/datamodule/globals.h"

namespace qt1cv {

namespace {

std::mutex& engineMutex() {
  static std::mutex running;
  return running;
}

thread_local int runsHeld = 0;              // nested runs of the calling thread
thread_local UserWait* innermostWait = nullptr;

}  // namespace

EngineRun::EngineRun() {
  if (runsHeld++ == 0) engineMutex().lock();
}

EngineRun::~EngineRun() {
  if (--runsHeld == 0) engineMutex().unlock();
}

EngineRunResumed::EngineRunResumed() {
  if (runsHeld > 0 || !innermostWait || innermostWait->depth_ == 0) return;
  wait_ = innermostWait;
  wait_->takeBack();
}

EngineRunResumed::~EngineRunResumed() {
  if (wait_) wait_->giveUp();
}

UserWait::UserWait() : outer_(innermostWait) {
  innermostWait = this;
  if (runsHeld == 0) return;
  // With two nested runs this keeps 2, which takeBack restores so that both destructors still
  // count down to one unlock.
  depth_ = runsHeld;
  giveUp();
}

UserWait::~UserWait() {
  innermostWait = outer_;
  if (depth_ > 0) takeBack();
}

void UserWait::giveUp() {
  // Copied while the mutex is still held, because another thread's run may change them once it is
  // free.
  agreement_ = GLO.CONVENIO.get();
  contractAgreement_ = GLO.CNV_D.get();
  runsHeld = 0;
  engineMutex().unlock();
}

void UserWait::takeBack() {
  engineMutex().lock();
  runsHeld = depth_;
  GLO.CONVENIO = agreement_;
  GLO.CNV_D = contractAgreement_;
}

}  // namespace qt1cv
