// A tessaly-batch built without Qt has no drawing context: --view is refused with a message
// saying so, before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "app/batch_process.h"

namespace tessaly {
namespace {

// Status 2, the reason on stderr, no picture and no run.
TEST(batch_view_refused, view_needs_a_build_with_qt) {
    batch_dir dir;
    const outcome o = dir.run({"--view", "98", "--output", "start.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("built with Qt"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_TRUE(file_text(dir.path() + "/start.png").empty());
}

}  // namespace
}  // namespace tessaly
