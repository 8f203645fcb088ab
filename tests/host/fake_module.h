// A module table linked into the tests in place of libqt1cv.so: start-up and shutdown entries that
// record their calls, a procedure without a window and a small window that a script drives.
#pragma once
#include <string>
#include <vector>

#include "module/frame/exports.h"

namespace qt1cv::test {

// "INIT", "KILL", "QUIET", "WINDOW" in the order they were called; INIT records whether it
// received both of the host's managers ("INIT host" or "INIT null").
std::vector<std::string> fakeCalls();
void clearFakeCalls();

// The fake module's table: INIT, KILL, "QT1CV:QUIET@F" (no window), "QT1CV:TESTWIN@F" (the window
// "Ventana de Prueba"), "QT1CV:WITHARGS@Fsb" (takes a parameter), "O_COTIZAR@FsbUcsbUc" (records
// its request, the CNV buffer and its parameters: "QUOTE request 2 CNV C001 args N 2 C001 0"),
// "QT1CV:PICK@F" (a select that chooses the agreement after the one in the CNV buffer) and
// "QT1CV:REFUSED@F" (refused to every user) and "QT1CV:CLOCK@F" (records TODAY() and CLOCK():
// "CLOCK 29/2/2024 13:45:7").
const ExportEntry* fakeExports(std::size_t* count);

}  // namespace qt1cv::test
