// Both programs and the About box tell the project's version, the one of the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "packaging/command_process.h"
#include "resources/drawmenu.h"
#include "shell/about_box_dialog.h"
#include "support/scripted_dialog_host.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

const std::string version = TESSALY_EXPECTED_VERSION;
const std::string bin_dir = TESSALY_BIN_DIR;

// --version prints the name and version and nothing else, whatever else is given, and runs
// nothing.
TEST(version, batch_tool_prints_it) {
    const test::temp_directory dir;
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"--evaluate", "1,1,1;2,2,1", "--json"}}) {
        std::vector<std::string> argv{bin_dir + "/tessaly-batch", "--version"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const test::command_outcome o = test::run_command(argv, dir.path().string());
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, "tessaly-batch " + version + "\n");
        EXPECT_EQ(o.err, "");
    }
    EXPECT_TRUE(test::names_in(dir.path()).empty());
}

// The About box's version line shows the same version.
TEST(version, about_box_shows_it) {
    scripted_dialog_host host;
    host.expect("AboutBox", {"press 110"});
    show_about_box(host);
    ASSERT_EQ(host.runs().size(), 1u);
    EXPECT_EQ(host.last_run().controls.at(ctl_about_version).text, "Version " + version);
}

#ifdef TESSALY_WINDOW_BUILT
// The window answers --version and --help on stdout without a display to open: nothing of
// Qt is started for them.
TEST(version, window_answers_without_a_display) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const test::command_outcome v = test::run_command({bin_dir + "/tessaly", "--version"});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.out, "tessaly " + version + "\n");
    const test::command_outcome h = test::run_command({bin_dir + "/tessaly", "--help"});
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(h.out.rfind("Usage: tessaly [options]\n", 0), 0u) << h.out;
    EXPECT_NE(h.out.find("  --version "), std::string::npos);
}
#endif

}  // namespace
}  // namespace tessaly
