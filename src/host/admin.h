// The administration commands of the command line: users and their groups, rights per group.
#pragma once
#include <ostream>
#include <vector>

#include "host/options.h"

namespace qt1cv::host {

// Carries out the commands in order for the signed-on user, reporting each on `out` and the
// first refusal on `err`; false when one was refused (the ones before it stay done).
bool runAdminCommands(const std::vector<AdminCommand>& commands, std::ostream& out, std::ostream& err);

}  // namespace qt1cv::host
