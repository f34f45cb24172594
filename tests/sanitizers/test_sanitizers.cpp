// The asan preset's guarantees, checked in a child process each: a report of the
// undefined-behaviour sanitizer ends the program instead of scrolling past, and LeakSanitizer
// still reports a leak of the program's own (its suppressions excuse only libfontconfig).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// Kept out of the optimiser's sight, so the overflow happens at run time.
volatile int large = INT_MAX;
int* volatile leaked = nullptr;

[[maybe_unused]] int overflowing_sum() {
    int value = large;
    return value + 1;
}

// A signed overflow is a report that ends the process: without -fno-sanitize-recover the
// program would print it and go on, and the test that met it would pass.
TEST(sanitizers, undefined_behaviour_ends_the_program) {
#ifndef TESSALY_UBSAN
    GTEST_SKIP() << "built without the undefined-behaviour sanitizer";
#else
    EXPECT_DEATH((void)overflowing_sum(), "signed integer overflow");
#endif
}

// A block of ours that nothing points to at exit is reported and fails the program.
TEST(sanitizers, own_leak_is_reported) {
#ifndef TESSALY_ASAN
    GTEST_SKIP() << "built without AddressSanitizer";
#else
    constexpr int leak_exit_status = 1;  // AddressSanitizer's exit status, which its leak check takes
    EXPECT_EXIT(
        {
            leaked = new int[64];
            leaked = nullptr;
            std::exit(0);
        },
        testing::ExitedWithCode(leak_exit_status), "detected memory leaks");
#endif
}

}  // namespace
