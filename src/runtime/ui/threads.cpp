/*
 * Runs each procedure on a detached thread with its own number and counts the ones still going. A
 * new thread runs the registered start steps, then the procedure, and reports an escaping
 * exception other than ProcedureAbort to the error manager. Detached threads cannot be joined, so
 * waitForProcedures relies on the count and its condition variable.
 */
#include "runtime/ui/threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "runtime/data/error.h"

namespace qt1cv {

namespace {

// The runtime's own needs (record buffers, the database driver) come first: a small stack wish
// such as 25000 bytes is raised to this.
constexpr std::size_t kLeastStack = 8u << 20;

std::atomic<int> nextThreadNumber{1};
thread_local int myNumber = 0;

std::mutex runningMutex;
std::condition_variable runningChanged;
int running = 0;

std::mutex stepsMutex;
std::vector<std::function<void()>>& startSteps() {
  // Built on first use, so static initializers in other source files can already register steps.
  static std::vector<std::function<void()>> steps;
  return steps;
}

struct Start {
  std::function<void()> procedure;
  int number;
};

void* runStarted(void* arg) {
  std::unique_ptr<Start> start(static_cast<Start*>(arg));
  myNumber = start->number;
  try {
    runThreadStartSteps();
    start->procedure();
  } catch (const ProcedureAbort&) {
    // The user ended the procedure from the stop dialog; the thread just ends.
  } catch (const std::exception& e) {
    defaultErrorManager().notify(procedureFailureMessage(&e));
  } catch (...) {
    defaultErrorManager().notify(procedureFailureMessage(nullptr));
  }
  // Destroys the procedure and its captures before the count drops, so a waiter that sees 0 knows
  // they are gone.
  start.reset();
  std::lock_guard lock(runningMutex);
  --running;
  runningChanged.notify_all();
  return nullptr;
}

}  // namespace

void addThreadStartStep(std::function<void()> step) {
  std::lock_guard lock(stepsMutex);
  startSteps().push_back(std::move(step));
}

void runThreadStartSteps() {
  std::vector<std::function<void()>> steps;
  {
    std::lock_guard lock(stepsMutex);
    // Copied so that steps run without stepsMutex held; a step that registers another would
    // otherwise deadlock.
    steps = startSteps();
  }
  for (const auto& step : steps) step();
}

// A thread not started by startProcedure takes the next free number on its first call; 0 means
// none yet.
int threadNumber() {
  if (myNumber == 0) myNumber = nextThreadNumber++;
  return myNumber;
}

int startProcedure(std::function<void()> procedure, std::size_t stackSize) {
  auto start = std::make_unique<Start>(Start{std::move(procedure), nextThreadNumber++});
  // Read before the thread exists, because that thread may free the Start at any moment
  // afterwards.
  int number = start->number;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::max(stackSize, kLeastStack));
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  {
    std::lock_guard lock(runningMutex);
    // Counted before creation, or a wait right after the start could see 0 too early.
    ++running;
  }
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, runStarted, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::lock_guard lock(runningMutex);
    --running;
    runningChanged.notify_all();
    throw std::runtime_error("cannot start a procedure thread");
  }
  start.release();
  return number;
}

int runningProcedures() {
  std::lock_guard lock(runningMutex);
  return running;
}

// Returns false if procedures are still running when the timeout expires.
bool waitForProcedures(std::chrono::milliseconds timeout) {
  std::unique_lock lock(runningMutex);
  return runningChanged.wait_for(lock, timeout, [] { return running == 0; });
}

}  // namespace qt1cv
