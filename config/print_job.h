// Where a printed list goes: the system print spooler (`lp`, found on PATH and fed the job on its
// standard input) or a text file in the working directory, written atomically when the job ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace orb::config {

class PrintJob {
  public:
    enum class Destination { kPrinter, kDiskFile };

    PrintJob(Destination destination, std::filesystem::path file);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Adds `bytes` (code page 437) to the job. For the printer they go to the spooler at once, in
    // UTF-8; the disk file keeps them as they are. When the spooler cannot be
    // started or its pipe fails, this is device fault 25 and nothing of `bytes` counts as sent,
    // so the same call can be made again: a spooler started afresh is sent the whole job so far.
    // A spooler that cannot be started at all is named in the failure ("lp") with the reason.
    void Write(std::string_view bytes);

    // Ends the job. The printer: end of input, then the spooler must finish without complaint,
    // else device fault 25 (calling again sends the whole job to a new spooler). The file:
    // replaces it with the job's text; a failure is a platform failure and the old file stays.
    void Finish();

    // Throws the job away: a spooler still running is stopped before it sees the end of its
    // input, so it prints nothing; the file is not touched.
    void Abort();

  private:
    void StartSpooler();
    void StopSpooler();
    void SendToSpooler(std::string_view bytes);

    Destination destination_;
    std::filesystem::path file_;
    std::string sent_;  // everything the job holds so far
    pid_t spooler_ = -1;
    int pipe_ = -1;  // the spooler's standard input
    bool finished_ = false;
};

}  // namespace orb::config
