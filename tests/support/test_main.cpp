// The main of every test program: a private runtime folder first, so that nothing a test
// starts (Qt above all) reaches the user's own or another test's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_directory.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    tessaly::test::private_runtime_directory();
    return RUN_ALL_TESTS();
}
