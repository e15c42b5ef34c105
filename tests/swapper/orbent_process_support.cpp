#include "tests/swapper/orbent_process_support.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace orb::swapper::testing {
namespace {

std::string ReadAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EOF, or EIO once the pseudo-terminal's other side is closed
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Everything the child needs, made before fork so the child only calls async-signal-safe functions.
struct Command {
    explicit Command(const OrbentOptions& options) {
        // execve does no PATH search and runs after chdir, so a relative path here is resolved
        // from the run's directory.
        args = {options.binary.empty() ? std::string(ORBENT_BINARY) : options.binary.string()};
        args.insert(args.end(), options.args.begin(), options.args.end());
        // This is the whole environment: nothing is inherited from the test process. The @ makes
        // the fake clock start at the given time and run on from there.
        env = {
            std::string("LD_PRELOAD=") + ORBENT_LIBFAKETIME,
            "FAKETIME=@" + options.when,
            "TZ=UTC",
            "PATH=/usr/bin:/bin",
            "ASAN_OPTIONS=verify_asan_link_order=0",
            options.terminal ? "TERM=xterm-256color" : "TERM=dumb",
        };
        env.insert(env.end(), options.env.begin(), options.env.end());
        // The pointers lead into args and env, so both must be complete before this and stay
        // unchanged until the exec.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
};

bool BecomeUser(int uid, int gid) {
    // The user goes last: once setuid has given up root, the groups could no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(gid)) == 0 &&
           ::setuid(static_cast<uid_t>(uid)) == 0;
}

[[noreturn]] void Refuse(const char* what, int status) {
    // Taken before the writes, which may change errno.
    const char* reason = std::strerror(errno);
    if (::write(2, what, std::strlen(what)) < 0 || ::write(2, reason, std::strlen(reason)) < 0 ||
        ::write(2, "\n", 1) < 0) {
    }
    ::_exit(status);
}

// Mounting needs root, so it comes before the user change. chdir follows the mount, since a
// directory entered earlier would still be the writable one beneath it.
[[noreturn]] void ExecOrbent(const char* dir, const OrbentOptions& options, Command& command) {
    if (!options.read_only_dir.empty()) {
        const char* ro = options.read_only_dir.c_str();
        if (::unshare(CLONE_NEWNS) != 0) Refuse("unshare(CLONE_NEWNS): ", kCannotMount);
        // Without this a shared mount tree would pass the bind mount on to the parent's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            Refuse("mount --make-rprivate /: ", kCannotMount);
        // A bind ignores the read-only flag, so the directory is first bound onto itself and then
        // remounted read-only.
        if (::mount(ro, ro, nullptr, MS_BIND, nullptr) != 0) Refuse("mount --bind: ", kCannotMount);
        if (::mount(nullptr, ro, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            Refuse("mount -o remount,bind,ro: ", kCannotMount);
    }
    if (options.uid != -1) {
        if (!BecomeUser(options.uid, options.gid)) Refuse("setuid: ", kCannotChangeUser);
    }
    if (::chdir(dir) != 0) ::_exit(126);
    // 0 is a real limit, under which no file can grow; only negative values mean none.
    if (options.file_size_limit >= 0) {
        // libfaketime sizes its shared memory segment before orbent's main can ignore SIGXFSZ,
        // which would kill the run under a limit of 0; ignored, the signal stays ignored in exec.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                     static_cast<rlim_t>(options.file_size_limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(command.argv[0], command.argv.data(), command.envp.data());
    ::_exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CheckFakeTime() {
    // The loader accepts an empty LD_PRELOAD, and orbent would then quietly run on the real date.
    if (std::string(ORBENT_LIBFAKETIME).empty())
        throw std::runtime_error(
            "libfaketime.so.1 not found: install the faketime package (scripts/install-deps)");
}

}  // namespace

int SpawnOrbent(const std::filesystem::path& dir, const OrbentOptions& options) {
    CheckFakeTime();
    Command command(options);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        int out =
            options.log.empty() ? null : ::open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (null >= 0) ::dup2(null, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ExecOrbent(dir.c_str(), options, command);
    }
    return pid;
}

std::filesystem::path FirstUnreachable(int uid, int gid, const std::vector<std::filesystem::path>& paths) {
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!BecomeUser(uid, gid)) ::_exit(255);
        // The exit status carries the index plus one: if paths[1] is refused the child exits with
        // 2. Stopping at 250 keeps these codes clear of 255, the failed user change.
        for (std::size_t i = 0; i < paths.size() && i < 250; ++i)
            if (::access(paths[i].c_str(), X_OK) != 0) ::_exit(static_cast<int>(i) + 1);
        ::_exit(0);
    }
    int status = Wait(pid);
    if (status == 0) return {};
    if (status >= 1 && static_cast<std::size_t>(status) <= paths.size())
        return paths[static_cast<std::size_t>(status) - 1];
    return "/ (the user could not be taken on)";
}

OrbentEnd WaitForOrbent(int pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    OrbentEnd end;
    end.exited = WIFEXITED(status);
    if (end.exited) end.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        // libfaketime keeps its clock in a semaphore and a shared memory segment named after the
        // process and removes them when the process exits; a killed one leaves them in /dev/shm.
        std::error_code ec;
        // Errors are dropped because a run killed early may not have created these yet.
        std::filesystem::remove("/dev/shm/faketime_shm_" + std::to_string(pid), ec);
        std::filesystem::remove("/dev/shm/sem.faketime_sem_" + std::to_string(pid), ec);
    }
    return end;
}

OrbentRun RunOrbent(const std::filesystem::path& dir, const OrbentOptions& options) {
    CheckFakeTime();
    OrbentRun run;
    Command command(options);
    if (options.terminal) {
        int master = -1;
        winsize size{25, 80, 0, 0};
        pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
        if (pid < 0) throw std::runtime_error("forkpty failed");
        if (pid == 0) ExecOrbent(dir.c_str(), options, command);
        // Read before waiting: a child blocked on a full terminal buffer would never exit.
        run.output = ReadAll(master);
        ::close(master);
        run.status = Wait(pid);
        return run;
    }
    int pipe_fds[2];
    // Close-on-exec drops the original pipe ends in orbent, while the dup2 copies on 1 and 2 do
    // not carry the flag and survive.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(pipe_fds[1], 1);
        ::dup2(pipe_fds[1], 2);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        ExecOrbent(dir.c_str(), options, command);
    }
    ::close(pipe_fds[1]);
    // End of file comes only when every write end is closed, the parent's own included.
    run.output = ReadAll(pipe_fds[0]);
    ::close(pipe_fds[0]);
    run.status = Wait(pid);
    return run;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts, while a final newline adds no empty line:
        // "a\n\nb\n" gives "a", "" and "b".
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace orb::swapper::testing
