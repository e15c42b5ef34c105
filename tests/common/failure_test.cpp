#include "common/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <system_error>

namespace orb {
namespace {

// What a program's one handler makes of each exception the code below it may throw.
TEST(CurrentFailure, EachExceptionBecomesItsNumber) {
    struct Case {
        std::function<void()> raise;
        int number;
        const char* detail;
    };
    const Case cases[] = {
        {[] { throw Failure(failure::kTargetsMissing); }, 253, ""},
        {[] {
             throw std::filesystem::filesystem_error("open", "display/LOGON.BBS",
                                                     std::error_code(EACCES, std::generic_category()));
         },
         70, "display/LOGON.BBS: Permission denied"},
        {[] { throw std::bad_alloc(); }, 7, ""},
        {[] { throw std::out_of_range("slot 21"); }, 5, "slot 21"},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (...) {
            const Failure f = CurrentFailure();
            EXPECT_EQ(f.number(), c.number);
            EXPECT_EQ(f.DetailLine(), c.detail);
        }
    }
    // What is no standard exception is not the handler's to name.
    EXPECT_THROW(
        {
            try {
                throw 42;
            } catch (...) {
                CurrentFailure();
            }
        },
        int);
}

}  // namespace
}  // namespace orb
