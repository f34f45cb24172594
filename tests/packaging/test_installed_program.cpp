// The build installed into a fresh prefix, as `cmake --install` installs it for a user: the
// installed tessaly-batch runs from any folder on the installed data files, and what the
// desktop reads (entry, metainfo, icons) passes the validators.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "packaging/command_process.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::run_command;

class installed : public testing::Test {
protected:
    void SetUp() override {
        const test::command_outcome o =
            run_command({TESSALY_CMAKE_COMMAND, "--install", TESSALY_BUILD_DIR, "--prefix", prefix.path().string()});
        ASSERT_EQ(o.status, 0) << o.out << o.err;
    }
    std::string at(const std::string& relative) const { return (prefix.path() / relative).string(); }

    const test::temp_directory prefix;
    const test::temp_directory elsewhere;  // a folder holding none of the data files
};

// A repeatable run of the installed tool, started from an empty folder with nothing in the
// user's configuration folder, finds the installed ls_room.ini and names.ini by itself and
// writes the very results file the built tool writes in the run directory.
TEST_F(installed, batch_tool_runs_from_another_folder) {
    const std::string share = at("share/tessaly");
    for (const char* name : {"ls_room.ini", "colors.ini", "names.ini"})
        EXPECT_EQ(test::read_file(share + "/" + name), test::read_file(std::string(TESSALY_RUN_DIR) + "/" + name))
            << name;
    const test::temp_directory configuration;
    setenv("XDG_CONFIG_HOME", configuration.path().c_str(), 1);
    const std::string results = elsewhere.file("installed.txt");
    const test::command_outcome o = run_command(
        {at("bin/tessaly-batch"), "--repeatable", "--quiet", "--results", results}, elsewhere.path().string());
    ASSERT_EQ(o.status, 0) << o.err;

    const std::string built = elsewhere.file("built.txt");
    const test::command_outcome b =
        run_command({std::string(TESSALY_BIN_DIR) + "/tessaly-batch", "--repeatable", "--quiet", "--results", built},
                    TESSALY_RUN_DIR);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(test::read_file(results), test::read_file(built));
    EXPECT_FALSE(test::read_file(results).empty());
    EXPECT_EQ(test::names_in(elsewhere.path()), (std::set<std::string>{"built.txt", "installed.txt"}));
}

#ifdef TESSALY_WINDOW_BUILT
// The installed tool draws through the drawing library installed in lib/tessaly; bin/ holds
// only the programs.
TEST_F(installed, batch_tool_draws_through_the_installed_library) {
    EXPECT_TRUE(fs::exists(at("lib/tessaly/libtessaly_batch_drawing.so")));
    EXPECT_EQ(test::names_in(at("bin")), (std::set<std::string>{"tessaly", "tessaly-batch"}));
    const std::string picture = elsewhere.file("start.png");
    const test::command_outcome o =
        run_command({at("bin/tessaly-batch"), "--view", "98", "--output", picture, "--data-dir", at("share/tessaly")},
                    elsewhere.path().string());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(test::read_file(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Each size of the icon theme is a PNG of that size, named as the desktop entry names it.
TEST_F(installed, icons_at_every_theme_size) {
    for (const std::uint32_t side : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string png = test::read_file(at("share/icons/hicolor/" + size + "/apps/tessaly.png"));
        ASSERT_GT(png.size(), 24u) << size;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << size;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << size;
        EXPECT_EQ(big_endian(png, 16), side) << size;
        EXPECT_EQ(big_endian(png, 20), side) << size;
    }
    EXPECT_NE(test::read_file(at("share/applications/org.tessaly.Tessaly.desktop")).find("\nIcon=tessaly\n"),
              std::string::npos);
}

struct validator_case {
    const char* name;
    std::vector<std::string> command;  // the installed file appended
    const char* file;
};

const validator_case validator_cases[] = {
    {"desktop_entry", {"desktop-file-validate"}, "share/applications/org.tessaly.Tessaly.desktop"},
    {"metainfo",
     {"appstreamcli", "validate", "--no-net", "--explain"},
     "share/metainfo/org.tessaly.Tessaly.metainfo.xml"},
};

class installed_file : public installed, public testing::WithParamInterface<validator_case> {};

// The desktop entry and the metainfo pass their validators without a complaint.
TEST_P(installed_file, passes_its_validator) {
    const validator_case& c = GetParam();
    if (!test::on_path(c.command[0])) GTEST_SKIP() << c.command[0] << " is not installed";
    std::vector<std::string> command = c.command;
    command.push_back(at(c.file));
    const test::command_outcome o = run_command(command);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    if (c.command[0] == "desktop-file-validate") {
        EXPECT_EQ(o.out + o.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(installed, installed_file, testing::ValuesIn(validator_cases),
                         [](const testing::TestParamInfo<validator_case>& p) { return p.param.name; });
#endif

// The manual pages, the completion and the Debian documentation are where man, bash and
// lintian look for them, the pages and changelog compressed.
TEST_F(installed, documentation_in_place) {
    std::vector<std::string> files = {"share/man/man1/tessaly-batch.1.gz",
                                      "share/bash-completion/completions/tessaly-batch", "share/doc/tessaly/copyright",
                                      "share/doc/tessaly/changelog.gz"};
#ifdef TESSALY_WINDOW_BUILT
    files.push_back("share/man/man1/tessaly.1.gz");
#endif
    for (const std::string& f : files) {
        const std::string bytes = test::read_file(at(f));
        EXPECT_FALSE(bytes.empty()) << f;
        if (f.size() > 3 && f.substr(f.size() - 3) == ".gz") {
            EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << f;
        }
    }
}

}  // namespace
}  // namespace tessaly
