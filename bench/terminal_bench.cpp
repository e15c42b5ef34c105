// Two figures of the terminal console, measured side by side in one run:
//  1. CPU time used by a pop-up menu left waiting for 10 s inside tmux (from /proc), against the
//     wall time: waiting must block, not spin (under 1%).
//  2. Bytes written to the terminal for one Down key in a five-item menu, against the bytes of the
//     first full paint of the page: only the changed cells may be sent (under 10%).
// Needs tmux on PATH. Nothing here runs through a shell.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program with its arguments and returns its standard output (and its exit status).
std::string Run(const std::vector<std::string>& args, int* status = nullptr) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (status != nullptr) *status = st;
    return text;
}

// User + system CPU time of a process in seconds, from /proc/<pid>/stat.
double CpuSeconds(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close_paren = stat.rfind(')');
    if (close_paren == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close_paren + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool IdleCpuInTmux() {
    // The server's socket in a directory of its own, removed afterwards.
    char dir[] = "/tmp/orb-bench.XXXXXX";
    if (mkdtemp(dir) == nullptr) return false;
    const std::string socket = std::string(dir) + "/tmux.socket";
    int status = 0;
    Run({"tmux", "-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-e",
         "LANG=C.UTF-8", BENCH_MENU},
        &status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("idle CPU: could not start tmux\n");
        rmdir(dir);
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long pid = std::atol(Run({"tmux", "-S", socket, "display", "-p", "#{pane_pid}"}).c_str());
    const double cpu_before = CpuSeconds(pid);
    const auto wall_before = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double cpu_after = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    Run({"tmux", "-S", socket, "kill-server"});
    unlink(socket.c_str());
    rmdir(dir);
    if (pid <= 0 || cpu_before < 0 || cpu_after < 0) {
        std::printf("idle CPU: the menu program was not found\n");
        return false;
    }
    const double share = 100.0 * (cpu_after - cpu_before) / wall;
    std::printf(
        "Idle in a pop-up menu for %.1f s inside tmux: %.3f s of CPU, %.2f%% of the wall time (limit 1%%): "
        "%s\n",
        wall, cpu_after - cpu_before, share, share < 1.0 ? "ok" : "TOO HIGH");
    return share < 1.0;
}

// Reads what the program writes until it has been quiet for `quiet`; returns the byte count.
long Drain(int fd, std::chrono::milliseconds quiet, std::chrono::seconds limit) {
    long bytes = 0;
    const auto give_up = Clock::now() + limit;
    char buffer[8192];
    while (Clock::now() < give_up) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(quiet.count()));
        if (ready <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes += n;
    }
    return bytes;
}

bool BytesForOneKey() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        std::printf("bytes per key: no pseudo-terminal\n");
        return false;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(BENCH_MENU, BENCH_MENU, static_cast<char*>(nullptr));
        _exit(127);
    }
    using std::chrono::milliseconds;
    const long full_paint = Drain(master, milliseconds(500), std::chrono::seconds(10));
    const char down[] = "\033OB";  // the cursor-down key in the keypad mode curses switches on
    if (write(master, down, sizeof down - 1) < 0) return false;
    const long one_key = Drain(master, milliseconds(500), std::chrono::seconds(10));
    const char escape[] = "\033";
    if (write(master, escape, 1) < 0) return false;
    Drain(master, milliseconds(300), std::chrono::seconds(5));
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    const double share =
        full_paint > 0 ? 100.0 * static_cast<double>(one_key) / static_cast<double>(full_paint) : 100;
    std::printf(
        "One Down key in a 5-item menu: %ld bytes; first full paint of the page: %ld bytes; %.1f%% (limit "
        "10%%): %s\n",
        one_key, full_paint, share, share < 10.0 ? "ok" : "TOO MANY");
    return share < 10.0;
}

}  // namespace

int main() {
    const bool bytes_ok = BytesForOneKey();
    const bool cpu_ok = IdleCpuInTmux();
    return bytes_ok && cpu_ok ? 0 : 1;
}
