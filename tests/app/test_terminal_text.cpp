// The escaping of outside text for a terminal and for a JSON string, case by case: what is
// escaped, what is left as stored, and that the JSON form reads back.
#include "app/terminal_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/batch_json.h"
#include "app/batch_report.h"

namespace tessaly {
namespace {

struct escape_case {
    const char* name;
    std::string stored;
    std::string terminal;
    std::string json;       // between the quotes
    std::string read = {};  // what a JSON reader gets back, when it is not the stored text
};

void PrintTo(const escape_case& c, std::ostream* os) { *os << c.name; }

const escape_case escape_cases[] = {
    {"plain_ascii", "Left main 2", "Left main 2", "Left main 2"},
    {"quote_and_backslash", "a\"b\\c", "a\"b\\c", "a\\\"b\\\\c"},
    {"escape_sequence", "\x1b]0;t\x07", "\\x1b]0;t\\x07", "\\u001b]0;t\\u0007"},
    {"line_end_tab_and_nul", std::string("a\nb\tc\0d", 7), "a\\x0ab\\x09c\\x00d", "a\\u000ab\\u0009c\\u0000d"},
    {"delete", "x\x7fy", "x\\x7fy", "x\\u007fy"},
    {"c1_controls",
     "\xc2\x80\xc2\x9b"
     "2J\xc2\x9f",
     "\\xc2\\x80\\xc2\\x9b2J\\xc2\\x9f", "\\u0080\\u009b2J\\u009f"},
    {"first_after_c1_kept", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
    {"three_and_four_bytes_kept", "\xe2\x82\xac\xf0\x9f\x94\x8a", "\xe2\x82\xac\xf0\x9f\x94\x8a",
     "\xe2\x82\xac\xf0\x9f\x94\x8a"},
    {"stray_latin1_byte", "caf\xe9!", "caf\\xe9!", "caf\\u00e9!", "caf\xc3\xa9!"},
    {"lone_continuation",
     "\x80"
     "a",
     "\\x80a", "\\u0080a",
     "\xc2\x80"
     "a"},
    {"cut_short_at_end", "a\xe2\x82", "a\\xe2\\x82", "a\\u00e2\\u0082", "a\xc3\xa2\xc2\x82"},
    {"overlong_slash", "\xc0\xaf", "\\xc0\\xaf", "\\u00c0\\u00af", "\xc3\x80\xc2\xaf"},
    {"overlong_three_bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf", "\\u00e0\\u0080\\u00af", "\xc3\xa0\xc2\x80\xc2\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\\u00ed\\u00a0\\u0080", "\xc3\xad\xc2\xa0\xc2\x80"},
    {"above_u10ffff", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\u00f4\\u0090\\u0080\\u0080",
     "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
    {"never_a_lead", "\xff\xfe", "\\xff\\xfe", "\\u00ff\\u00fe", "\xc3\xbf\xc3\xbe"},
    {"lead_then_ascii", "\xc3(", "\\xc3(", "\\u00c3(", "\xc3\x83("},
};

class escaping : public testing::TestWithParam<escape_case> {};

// The terminal form escapes controls, C1 and stray bytes as \xNN and keeps the rest.
TEST_P(escaping, terminal_text_escapes_what_could_steer_a_terminal) {
    EXPECT_EQ(terminal_text(GetParam().stored), GetParam().terminal);
}

// The JSON form is valid UTF-8 JSON, and a strict reader gets back each stored character, a
// stray byte as the Latin-1 character of its value.
TEST_P(escaping, json_string_is_valid_and_reads_back) {
    const std::string text = json_string(GetParam().stored);
    EXPECT_EQ(text, "\"" + GetParam().json + "\"");
    EXPECT_TRUE(valid_utf8(text));
    for (const char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "a raw control in " << text;
    const json read = parse_json(text);
    EXPECT_EQ(read.text(), GetParam().read.empty() ? GetParam().stored : GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(terminal_text, escaping, testing::ValuesIn(escape_cases),
                         [](const testing::TestParamInfo<escape_case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
