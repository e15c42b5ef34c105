#include "config/file_failure_notice.h"

#include "common/utilities.h"
#include "config/widget_calls.h"

namespace orb::config {

void FileFailureNotice(ProgramState& state, const std::string& headline, const Failure& failure) {
    std::string detail(1, ' ');
    detail += Trim(failure.reason().empty() ? failure.ErrorLine() : failure.reason());
    // A reason that goes on to say what to do gives the box its first sentence, the gist.
    if (std::size_t gist = detail.find(". "); gist != std::string::npos) detail.resize(gist);
    Notice(state, PadRight(headline, 37), PadRight(detail, 37));
}

}  // namespace orb::config
