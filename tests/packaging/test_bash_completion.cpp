// The bash completion of tessaly-batch, run in bash as a shell runs it on Tab: it offers
// every option of --help, and after an option what that option takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "packaging/command_process.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

const std::string completion_path = std::string(TESSALY_PACKAGING_DIR) + "/tessaly-batch.bash";

// The words the completion offers for the command line `words`, the last one being completed,
// in the folder `folder`.
std::set<std::string> offered(const std::vector<std::string>& words, const std::string& folder = ".") {
    std::string line;
    for (const std::string& w : words) line += " '" + w + "'";
    const std::string script = "source '" + completion_path + "'\nCOMP_WORDS=(" + line +
                               ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
                               "\n_tessaly_batch\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const test::command_outcome o = test::run_command({"bash", "-c", script}, folder);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    std::set<std::string> found;
    for (const std::string& w : test::words_of(o.out)) found.insert(w);
    return found;
}

// Every "--option" that begins an entry of the help text, as a reader finds it.
std::set<std::string> options_in_help() {
    const test::command_outcome help = test::run_command({std::string(TESSALY_BIN_DIR) + "/tessaly-batch", "--help"});
    EXPECT_EQ(help.status, 0);
    std::set<std::string> options;
    std::size_t at = 0;
    while ((at = help.out.find("\n  --", at)) != std::string::npos) {
        at += 3;
        const std::size_t end = help.out.find_first_of(" \n", at);
        options.insert(help.out.substr(at, end - at));
    }
    return options;
}

// An empty word and "--" are offered every option, and only those; "--no-" narrows them.
TEST(bash_completion, offers_every_option_of_help) {
    const std::set<std::string> options = options_in_help();
    ASSERT_GT(options.size(), 30u);
    EXPECT_EQ(offered({"tessaly-batch", ""}), options);
    EXPECT_EQ(offered({"tessaly-batch", "--"}), options);
    std::set<std::string> negated;
    for (const std::string& o : options)
        if (o.rfind("--no-", 0) == 0) negated.insert(o);
    EXPECT_FALSE(negated.empty());
    EXPECT_EQ(offered({"tessaly-batch", "--repeatable", "--no-"}), negated);
}

struct value_case {
    const char* option;
    std::set<std::string> expected;  // in a folder holding room.roi and a folder rooms/
};

const value_case value_cases[] = {
    {"--config", {"room.roi", "rooms"}},  // a file: any name
    {"--data-dir", {"rooms"}},            // a folder only
    {"--views-dir", {"rooms"}},
    {"--page", {"a4", "letter"}},  // one of its words
    {"--solutions", {}},           // a number to type
    {"--evaluate", {}},
};

class completion_after : public testing::TestWithParam<value_case> {};

// After an option that takes a value, what it takes is offered, never the options.
TEST_P(completion_after, option_offers_its_value) {
    const test::temp_directory dir;
    test::write_file(dir.file("room.roi"), "x");
    std::filesystem::create_directory(dir.path() / "rooms");
    EXPECT_EQ(offered({"tessaly-batch", GetParam().option, ""}, dir.path().string()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(bash_completion, completion_after, testing::ValuesIn(value_cases),
                         [](const testing::TestParamInfo<value_case>& p) {
                             std::string name = p.param.option + 2;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace tessaly
