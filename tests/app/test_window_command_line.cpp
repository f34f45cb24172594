// The built window program refuses what its command line cannot use before it opens anything:
// status 2 and one line on stderr, which needs no display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

struct refused_case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// An unknown option, a --data-dir without its folder and a stray argument end the window
// program with status 2 and a message naming them, made safe for the terminal.
TEST(window_command_line, refused_arguments_end_with_status_2) {
    const refused_case cases[] = {
        {"unknown_option", {"--bogus"}, "tessaly: unknown option --bogus (tessaly --help lists the options)\n"},
        {"data_dir_without_folder",
         {"--data-dir"},
         "tessaly: --data-dir needs the name of a directory (tessaly --help lists the options)\n"},
        {"terminal_control",
         {"\x1b[31m"},
         "tessaly: unexpected argument \\x1b[31m: configurations are loaded from the File menu (tessaly --help "
         "lists the options)\n"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_dir dir;
        dir.use_program(std::string(TESSALY_BIN_DIR) + "/tessaly");
        dir.set_in_program("DISPLAY", "");
        dir.set_in_program("QT_QPA_PLATFORM", "xcb");
        const outcome o = dir.run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.message);
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
}

}  // namespace
}  // namespace tessaly
