// Runs the real orbent binary in a working directory with the date fixed by libfaketime, its
// output captured from a pipe (plain output) or a pseudo-terminal (terminal output).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orb::swapper::testing {

struct OrbentRun {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

struct OrbentOptions {
    std::string when = "2026-12-25 03:00:00";  // local time, UTC
    bool terminal = false;                     // run on a pseudo-terminal
    long file_size_limit = -1;                 // RLIMIT_FSIZE in bytes, -1 for none
    std::vector<std::string> args;
    std::vector<std::string> env;  // more environment variables, NAME=value
    // A directory the run sees read-only (a read-only bind mount in a mount namespace of its own).
    // Where that is not permitted the run ends with kCannotMount, the reason in its output.
    std::filesystem::path read_only_dir;
    // Run as this user and group (from root), e.g. nobody's, when not -1.
    int uid = -1;
    int gid = -1;
    // The program to run; empty for the one just built.
    std::filesystem::path binary;
    // SpawnOrbent: the output is appended to this file (as cron's >> does) rather than thrown away.
    std::filesystem::path log;
};

inline constexpr int kCannotMount = 125;
inline constexpr int kCannotChangeUser = 124;

OrbentRun RunOrbent(const std::filesystem::path& dir, const OrbentOptions& options = {});

// Starts orbent without waiting for it, its output thrown away or appended to options.log (for
// runs that are killed).
int SpawnOrbent(const std::filesystem::path& dir, const OrbentOptions& options = {});

struct OrbentEnd {
    bool exited = false;  // ended by itself, with `status`
    int status = -1;
    int signal = 0;  // the signal that ended it otherwise
};
OrbentEnd WaitForOrbent(int pid);

// Whether `uid`/`gid` (run from root) may enter or run every one of `paths`; otherwise the
// first path it cannot reach.
std::filesystem::path FirstUnreachable(int uid, int gid, const std::vector<std::filesystem::path>& paths);

// The lines of a run's output, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace orb::swapper::testing
