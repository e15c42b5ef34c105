#include "config/print_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/cp437.h"
#include "common/data_files.h"
#include "common/failure.h"
#include "common/file_io.h"

namespace orb::config {
namespace {

// A spooler that went away must fail the write, not end the program with SIGPIPE.
class IgnoreBrokenPipe {
  public:
    IgnoreBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &old_);
    }
    ~IgnoreBrokenPipe() { ::sigaction(SIGPIPE, &old_, nullptr); }
    IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
    IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;

  private:
    struct sigaction old_ {};
};

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

[[noreturn]] void DeviceFault() {
    throw Failure(failure::kDeviceFault);
}

}  // namespace

PrintJob::PrintJob(Destination destination, std::filesystem::path file)
    : destination_(destination), file_(std::move(file)) {}

PrintJob::~PrintJob() {
    if (!finished_) Abort();
}

void PrintJob::Write(std::string_view bytes) {
    if (destination_ == Destination::kPrinter) {
        if (spooler_ < 0) StartSpooler();
        SendToSpooler(bytes);
    }
    sent_ += bytes;
}

void PrintJob::Finish() {
    if (destination_ == Destination::kDiskFile) {
        AtomicWriteFile(file_, std::span(reinterpret_cast<const std::uint8_t*>(sent_.data()), sent_.size()));
        finished_ = true;
        return;
    }
    if (spooler_ < 0) StartSpooler();
    ::close(pipe_);
    pipe_ = -1;
    int status = WaitFor(spooler_);
    spooler_ = -1;
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) DeviceFault();
    finished_ = true;
}

void PrintJob::Abort() {
    StopSpooler();
    sent_.clear();
    finished_ = true;
}

void PrintJob::StartSpooler() {
    int job[2];
    int status[2];
    if (::pipe2(job, O_CLOEXEC) != 0) DeviceFault();
    if (::pipe2(status, O_CLOEXEC) != 0) {
        ::close(job[0]);
        ::close(job[1]);
        DeviceFault();
    }
    char name[] = "lp";
    char* argv[] = {name, nullptr};

    pid_t pid = ::fork();
    if (pid == 0) {
        // The child: the job on standard input, the spooler's own messages kept off the screen.
        ::dup2(job[0], STDIN_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvp(name, argv);
        int err = errno;
        ssize_t ignored = ::write(status[1], &err, sizeof err);
        (void)ignored;
        ::_exit(127);
    }
    ::close(job[0]);
    ::close(status[1]);
    if (pid < 0) {
        ::close(job[1]);
        ::close(status[0]);
        DeviceFault();
    }

    // The status pipe closes on a successful exec; an errno on it means lp could not be started.
    int err = 0;
    ssize_t got;
    do {
        got = ::read(status[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    if (got > 0) {
        ::close(job[1]);
        WaitFor(pid);
        throw Failure(failure::kDeviceFault, name,
                      err == ENOENT ? "is not installed (cups-client)"
                                    : std::string("cannot be run: ") + std::strerror(err));
    }

    spooler_ = pid;
    pipe_ = job[1];
    if (!sent_.empty()) SendToSpooler(sent_);
}

void PrintJob::StopSpooler() {
    if (spooler_ >= 0) {
        // Stopped before it reads the end of its input, the spooler submits nothing.
        ::kill(spooler_, SIGKILL);
    }
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (spooler_ >= 0) WaitFor(spooler_);
    spooler_ = -1;
}

// The job is code page 437 (as HOLIDAY.LST); the spooler, like every Linux program, reads UTF-8.
void PrintJob::SendToSpooler(std::string_view bytes) {
    bool sent;
    {
        IgnoreBrokenPipe guard;
        const std::string text = Cp437TextToUtf8(bytes);
        sent = WriteFully(pipe_, text.data(), text.size());
    }
    if (!sent) {
        StopSpooler();
        DeviceFault();
    }
}

}  // namespace orb::config
