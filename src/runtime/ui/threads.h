// Procedure threads. A procedure runs on its caller's thread; the application frame starts
// procedures on new threads, each with fresh per-thread state (GlobalRequest 0, its own record
// buffers and file managers, which are thread_local).
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>

namespace qt1cv {

// Starts `procedure` on a new thread and returns at once with the thread's number. The stack
// size is a wish: the thread gets at least what the runtime itself needs. An exception that
// leaves the procedure is reported through the error manager and ends the thread.
int startProcedure(std::function<void()> procedure, std::size_t stackSize);

// A step that every procedure thread runs first, before its procedure, in the order the steps
// were added (per-thread start-up state such as buffers loaded once). A step that
// throws is reported and the procedure does not run. Process-wide; any thread may add.
void addThreadStartStep(std::function<void()> step);

// Runs those steps on the calling thread. Every thread that runs procedures calls it once before
// its first one, whichever display started it: startProcedure does, and so does the test
// display's run. A step that throws ends the call with its exception.
void runThreadStartSteps();

// The calling thread's number (1 for the first thread that asks, usually the main thread).
int threadNumber();

// Threads started by startProcedure that have not ended yet.
int runningProcedures();
// Waits until every started thread has ended; false on timeout.
bool waitForProcedures(std::chrono::milliseconds timeout);

}  // namespace qt1cv
