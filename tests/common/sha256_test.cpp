#include "common/sha256.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

// Programs must declare this themselves under POSIX. Inside namespace orb it would name a
// different variable.
extern char** environ;

namespace orb {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Sha256, KnownVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The third input is 56 bytes long, so its padding spills into a second block.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(Bytes(c.input)), c.digest) << c.input.size() << " bytes";
}

// Every length around the block and padding edges, and input fed in uneven pieces, against the
// system's sha256sum.
TEST(Sha256, AgreesWithSha256sum) {
    testing::TempDir dir;
    std::vector<std::string> files;
    std::vector<std::string> expected;
    for (std::size_t n : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 4099}) {
        std::vector<std::uint8_t> bytes(n);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + n);
        const std::string file = (dir / std::string(1, 'f').append(std::to_string(n))).string();
        testing::WriteBytes(file, bytes);
        files.push_back(file);
        Sha256 pieces;
        for (std::size_t at = 0, step = 1; at < n; at += step, step = step * 2 + 1)
            pieces.Update(std::span(bytes).subspan(at, std::min(step, n - at)));
        std::string hex;
        for (std::uint8_t b : pieces.Finish()) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        EXPECT_EQ(hex, Sha256Hex(bytes)) << n;
        expected.push_back(hex + "  " + file);
    }

    const std::string out_file = (dir / "sums").string();
    std::vector<char*> argv{const_cast<char*>("sha256sum")};
    for (std::string& f : files) argv.push_back(f.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "sha256sum", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::istringstream sums(testing::ReadText(out_file));
    std::string line;
    for (const std::string& want : expected) {
        ASSERT_TRUE(std::getline(sums, line));
        EXPECT_EQ(line, want);
    }
}

}  // namespace
}  // namespace orb
