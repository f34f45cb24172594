// What the built tessaly-batch puts on its streams: stdout that could not be written fails
// the run, names and quoted input reach the terminal with their control bytes made visible,
// and --json is valid UTF-8 JSON whatever bytes the names and paths hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_configuration.h"
#include "app/batch_json.h"
#include "app/batch_process.h"

namespace tessaly {
namespace {

const std::string arrangement = "1.2,0.8,0.305;3.0,2.1335,1.14";  // one the constraints move

// An operating-system command string as stored: an escape sequence that retitles the
// terminal, a stray Latin-1 byte, and in the second a C1 CSI, a DEL and a well-formed "é".
const char* const left_name = "L\x1b]0;pwn\x07\xe9";
const char* const right_name =
    "R\xc2\x9b"
    "2J\x7f\xc3\xa9";
const char* const left_shown = "L\\x1b]0;pwn\\x07\\xe9";
const char* const right_shown = "R\\xc2\\x9b2J\\x7f\xc3\xa9";
// As a JSON reader gives them back: the stray byte as the Latin-1 character it reads as.
const char* const left_read = "L\x1b]0;pwn\x07\xc3\xa9";
const char* const right_read =
    "R\xc2\x9b"
    "2J\x7f\xc3\xa9";

void name_both(configuration_file_data& d) {
    set_speaker_name(d.names, 1, left_name);
    set_speaker_name(d.names, 2, right_name);
    d.names.speaker_name_count = 3;
}

std::string named_configuration(const batch_dir& dir) { return changed_configuration(dir, "named.roi", name_both); }

// Bytes that must not reach a terminal raw: controls other than the line end, and anything
// that is not UTF-8 or is a C1 control.
bool terminal_safe(const std::string& text) {
    if (!valid_utf8(text)) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return false;
    }
    return true;
}

struct stdout_case {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const stdout_case& c, std::ostream* os) { *os << c.name; }

class stdout_full : public testing::TestWithParam<stdout_case> {};

// Whatever stdout carries, a device that takes none of it ends with status 5 and the
// system's reason, not with status 0 and an empty file.
TEST_P(stdout_full, write_failure_is_status_5_naming_stdout) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
    batch_dir dir;
    const outcome o = dir.run_with_stdout(GetParam().args, "/dev/full");
    EXPECT_EQ(o.status, 5) << o.err;
    EXPECT_NE(o.err.find(std::string("tessaly-batch: Cannot write to stdout: ") + std::strerror(ENOSPC)),
              std::string::npos)
        << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    batch_streams, stdout_full,
    testing::Values(stdout_case{"help", {"--help"}},
                    stdout_case{"summary", {"--repeatable", "--iterations", "20", "--no-confirm", "--quiet"}},
                    stdout_case{"run_json",
                                {"--repeatable", "--iterations", "20", "--no-confirm", "--quiet", "--json"}},
                    stdout_case{"evaluation", {"--evaluate", arrangement}},
                    stdout_case{"evaluation_json", {"--evaluate", arrangement, "--json"}}),
    [](const testing::TestParamInfo<stdout_case>& row) { return std::string(row.param.name); });

struct terminal_case {
    const char* name;
    std::function<std::vector<std::string>(const batch_dir&)> args;
    bool on_stdout;
    std::function<std::string(const batch_dir&)> shown;  // the escaped text expected on that stream
};

void PrintTo(const terminal_case& c, std::ostream* os) { *os << c.name; }

std::vector<terminal_case> terminal_cases() {
    return {
        {"names_in_summary",
         [](const batch_dir& d) {
             return std::vector<std::string>{"--config", named_configuration(d), "--repeatable", "--iterations",
                                             "20",       "--no-confirm",         "--quiet"};
         },
         true, [](const batch_dir&) { return std::string(right_shown) + " (DLS1): ( "; }},
        {"names_in_constraint_moves",
         [](const batch_dir& d) {
             return std::vector<std::string>{"--config", named_configuration(d), "--evaluate", arrangement};
         },
         false, [](const batch_dir&) { return std::string("moved ILS1 (") + left_shown + ") from"; }},
        {"name_in_source_check",
         [](const batch_dir& d) {
             const std::string config = changed_configuration(d, "ceiling.roi", [](configuration_file_data& c) {
                 dependent_above_the_ceiling(c);
                 name_both(c);
             });
             return std::vector<std::string>{"--config", config, "--repeatable", "--quiet"};
         },
         false, [](const batch_dir&) { return std::string("DLS1 (") + right_shown + ") at ("; }},
        {"path_in_message",
         [](const batch_dir& d) {
             return std::vector<std::string>{"--config", d.path() + "/no\x1b[2J\x9b.roi"};
         },
         false, [](const batch_dir& d) { return d.path() + "/no\\x1b[2J\\x9b.roi: "; }},
        {"quoted_file_text",
         [](const batch_dir& d) {
             std::vector<std::string> lines = lines_of(file_text(d.path() + "/ls_room.ini"));
             lines.at(2) = "1\x1b]2;x\x07";
             std::string text;
             for (const std::string& l : lines) text += l + "\n";
             write_file(d.path() + "/ls_room.ini", text);
             return std::vector<std::string>{"--quiet"};
         },
         false, [](const batch_dir&) { return std::string("\"1\\x1b]2;x\\x07\""); }},
        {"results_path_in_summary",
         [](const batch_dir& d) {
             return std::vector<std::string>{
                 "--results", d.path() + "/r\x1b]2;x\x07.txt", "--repeatable", "--iterations", "20", "--no-confirm",
                 "--quiet"};
         },
         true, [](const batch_dir& d) { return "Results file: " + d.path() + "/r\\x1b]2;x\\x07.txt"; }},
        {"saved_path",
         [](const batch_dir& d) {
             return std::vector<std::string>{"--save-config", d.path() + "/s\x1b\x85.roi"};
         },
         false, [](const batch_dir& d) { return "Configuration saved to " + d.path() + "/s\\x1b\\x85.roi"; }},
    };
}

class terminal_text_of : public testing::TestWithParam<terminal_case> {};

// A name, a path or quoted file text holding control bytes reaches stdout or stderr with
// them as \xNN, well-formed UTF-8 other than C1 as stored; nothing raw is left to steer the
// terminal on either stream.
TEST_P(terminal_text_of, control_bytes_are_escaped) {
    batch_dir dir;
    const terminal_case& c = GetParam();
    const std::vector<std::string> args = c.args(dir);
    const outcome o = dir.run(args);
    const std::string& stream = c.on_stdout ? o.out : o.err;
    EXPECT_NE(stream.find(c.shown(dir)), std::string::npos) << stream;
    EXPECT_TRUE(terminal_safe(o.out)) << o.out;
    EXPECT_TRUE(terminal_safe(o.err)) << o.err;
}

INSTANTIATE_TEST_SUITE_P(batch_streams, terminal_text_of, testing::ValuesIn(terminal_cases()),
                         [](const testing::TestParamInfo<terminal_case>& row) { return std::string(row.param.name); });

// The summary's escaping is for the terminal only: the configuration saved from a run keeps
// the names' bytes as they were stored.
TEST(batch_streams, saved_configuration_keeps_name_bytes) {
    batch_dir dir;
    const std::string config = named_configuration(dir);
    ASSERT_FALSE(config.empty());
    const std::string copy = dir.path() + "/copy.roi";
    ASSERT_EQ(dir.run({"--config", config, "--save-config", copy, "--quiet"}).status, 0);
    configuration_file_data data;
    ASSERT_EQ(load_configuration_file(copy, data), load_result::ok);
    EXPECT_STREQ(data.names.speaker_names[1], left_name);
    EXPECT_STREQ(data.names.speaker_names[2], right_name);
}

struct json_case {
    const char* name;
    std::function<std::vector<std::string>(const batch_dir&, const std::string& config)> args;
};

void PrintTo(const json_case& c, std::ostream* os) { *os << c.name; }

class json_of : public testing::TestWithParam<json_case> {};

// Names with controls and stray bytes give valid UTF-8 JSON that a strict reader accepts; the
// stray byte comes back as its Latin-1 character (escaped, never replaced), the rest as stored.
TEST_P(json_of, names_are_valid_json) {
    batch_dir dir;
    const std::string config = named_configuration(dir);
    ASSERT_FALSE(config.empty());
    const outcome o = dir.run(GetParam().args(dir, config));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(valid_utf8(o.out)) << o.out;
    EXPECT_TRUE(terminal_safe(o.out)) << o.out;
    EXPECT_NE(o.out.find("\\u00e9"), std::string::npos) << o.out;
    const json j = parse_json(o.out);
    EXPECT_EQ(texts_of(j["names"]), (std::vector<std::string>{left_read, right_read}));
}

INSTANTIATE_TEST_SUITE_P(
    batch_streams, json_of,
    testing::Values(json_case{"run",
                              [](const batch_dir&, const std::string& config) {
                                  return std::vector<std::string>{"--config",     config,  "--repeatable",
                                                                  "--iterations", "20",    "--no-confirm",
                                                                  "--quiet",      "--json"};
                              }},
                    json_case{
                        "evaluation",
                        [](const batch_dir&, const std::string& config) {
                            return std::vector<std::string>{"--config", config, "--evaluate", arrangement, "--json"};
                        }}),
    [](const testing::TestParamInfo<json_case>& row) { return std::string(row.param.name); });

// A results path that is not UTF-8 and holds an escape sequence is still valid JSON, and a
// reader gets the path back: each stray byte as the Latin-1 character of its value.
TEST(batch_streams, results_path_not_utf8_is_valid_json) {
    batch_dir dir;
    const std::string path = dir.path() + "/r\xe9\xff\x1b[2J\".txt";
    const outcome o =
        dir.run({"--results", path, "--repeatable", "--iterations", "20", "--no-confirm", "--quiet", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(valid_utf8(o.out)) << o.out;
    EXPECT_NE(o.out.find("r\\u00e9\\u00ff\\u001b[2J\\\".txt"), std::string::npos) << o.out;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["results_file"].text(), dir.path() + "/r\xc3\xa9\xc3\xbf\x1b[2J\".txt");
    EXPECT_FALSE(file_text(path).empty()) << "the results file is written under the path as given";
}

}  // namespace
}  // namespace tessaly
