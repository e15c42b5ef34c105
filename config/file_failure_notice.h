// The OK box that tells the user an editor's file could not be written, with the system's reason.
// The editor then goes on, so nothing is lost: the changes stay in memory for another try.
#pragma once

#include <string>

#include "common/failure.h"
#include "config/program_state.h"

namespace orb::config {

// `headline` is the box's first line, e.g. " ORBENT.DAT could not be saved:".
void FileFailureNotice(ProgramState& state, const std::string& headline, const Failure& failure);

}  // namespace orb::config
