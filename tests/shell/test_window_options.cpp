#include "shell/window_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

struct options_case {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    bool accepted;
    const char* data_dir_or_error;
};

const options_case options_cases[] = {
    {"nothing", {}, true, ""},
    {"data_dir_separate", {"--data-dir", "/opt/rooms"}, true, "/opt/rooms"},
    {"data_dir_joined", {"--data-dir=rooms"}, true, "rooms"},
    {"data_dir_without_folder", {"--data-dir"}, false, "--data-dir needs the name of a directory"},
    {"data_dir_empty", {"--data-dir="}, false, "--data-dir needs the name of a directory"},
    {"data_dir_twice", {"--data-dir", "a", "--data-dir", "b"}, false, "--data-dir given twice"},
    {"unknown_option", {"--jobs", "4"}, false, "unknown option --jobs"},
    {"prefix_of_the_option", {"--data-directory=x"}, false, "unknown option --data-directory=x"},
    {"qt_style_option", {"-platform", "offscreen"}, false, "unknown option -platform"},
    {"a_file_name", {"room.roi"}, false, "unexpected argument room.roi: configurations are loaded from the File menu"},
};

// The window takes --data-dir DIR (either spelling) and nothing else; every other argument
// is refused with a sentence naming it, and a refusal leaves the options as they were.
TEST(window_options, data_dir_only) {
    for (const options_case& c : options_cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"tessaly"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        window_options options{"before"};
        std::string error;
        const bool accepted = parse_window_options(static_cast<int>(argv.size()), argv.data(), options, error);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(accepted ? options.data_dir : error, c.data_dir_or_error);
        if (!accepted) {
            EXPECT_EQ(options.data_dir, "before");
        }
    }
}

}  // namespace
}  // namespace tessaly
