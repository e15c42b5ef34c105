/*
 * Holds the undo bytes and the terminal settings in static storage and gives them to whichever of
 * the signal, terminate or exit hooks runs first. All three go through RawRestore, which acts only
 * while g_terminal_taken is set. KeepTerminalSettings has to come first, since it empties
 * g_restore and reads the signal actions that DisarmTerminalRestore puts back. AddRestoreBytes
 * then fills the buffer, and ArmTerminalRestore installs the hooks.
 */
#include "ui/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "common/file_io.h"

namespace orb::ui {
namespace {

// A fixed array rather than a string, so that the signal handler touches no heap.
struct RestoreData {
    char bytes[512];
    std::size_t length = 0;
    struct termios settings {};
    bool have_settings = false;
};
RestoreData g_restore;
volatile std::sig_atomic_t g_terminal_taken = 0;

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, kSignals.size()> g_previous_actions{};
std::terminate_handler g_previous_terminate = nullptr;

void RawRestore() noexcept {
    if (!g_terminal_taken) return;
    // Cleared before the write, so that a second way out taken during or after this one sends
    // nothing again.
    g_terminal_taken = 0;
    WriteToTerminal(g_restore.bytes, g_restore.length);
    if (g_restore.have_settings) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_restore.settings);
}

// Installed with SA_RESETHAND: after the restore the signal is raised again with its default
// action, so the program ends as the signal wants (and its parent sees why).
void OnSignal(int sig) {
    const int saved_errno = errno;
    RawRestore();
    errno = saved_errno;
    ::raise(sig);
}

void OnTerminate() {
    RawRestore();
    // A terminate handler must not return, so abort() stands behind the earlier one.
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
}

void OnExit() {
    RawRestore();
}

}  // namespace

void WriteToTerminal(const char* data, std::size_t length) noexcept {
    WriteFully(STDOUT_FILENO, data, length);
}

void KeepTerminalSettings() {
    g_restore = RestoreData{};
    g_restore.have_settings = ::tcgetattr(STDIN_FILENO, &g_restore.settings) == 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], nullptr, &g_previous_actions[i]);
}

void AddRestoreBytes(std::string_view bytes) {
    // A piece that does not fit is left out whole: with 500 bytes held, 11 more are taken but 12
    // are not.
    if (g_restore.length + bytes.size() >= sizeof g_restore.bytes) return;
    std::memcpy(g_restore.bytes + g_restore.length, bytes.data(), bytes.size());
    g_restore.length += bytes.size();
}

void ArmTerminalRestore() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
    g_previous_terminate = std::set_terminate(OnTerminate);
    // An atexit registration cannot be withdrawn, so it is made once; after a disarm OnExit finds
    // the flag at 0 and does nothing.
    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(OnExit);
        exit_hook = true;
    }
    g_terminal_taken = 1;
}

void DisarmTerminalRestore() {
    // The flag goes down first, so a signal that arrives while the actions are being put back
    // sends nothing.
    g_terminal_taken = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previous_actions[i], nullptr);
    std::set_terminate(g_previous_terminate);
}

}  // namespace orb::ui
