// The manual pages say what --help says: each page, as man shows it, holds every word of its
// program's --help text in order, whatever roff would otherwise read into the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_page.h"
#include "packaging/command_process.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::run_command;
using test::words_of;

const std::string bin_dir = TESSALY_BIN_DIR;
const std::string pages_dir = TESSALY_PACKAGING_DIR;

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

struct rendered_page {
    std::string synopsis;
    std::string body;  // from DESCRIPTION to the footer, both left out
};

// The page as a terminal shows it, in plain ASCII.
rendered_page render(const std::string& page_path) {
    const test::command_outcome o = run_command({"groff", "-man", "-Tascii", "-P-cbou", "-ww", page_path});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "") << "groff warned about " << page_path;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < o.out.size()) {
        const std::size_t end = o.out.find('\n', start);
        lines.push_back(o.out.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? o.out.size() : end + 1;
    }
    while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    if (!lines.empty()) lines.pop_back();  // the footer: version and name
    rendered_page page;
    bool in_body = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "SYNOPSIS" && i + 1 < lines.size()) page.synopsis = trimmed(lines[i + 1]);
        if (in_body) page.body += lines[i] + "\n";
        if (lines[i] == "DESCRIPTION") in_body = true;
    }
    return page;
}

std::string without_first_line(const std::string& text) { return text.substr(text.find('\n') + 1); }

struct program_case {
    const char* program;
    const char* synopsis;
};

class program_page : public testing::TestWithParam<program_case> {};

// The page made at build time carries the whole --help text of the program built with it,
// the usage line as its synopsis, and groff reads it without a warning.
TEST_P(program_page, matches_help) {
    if (!test::on_path("groff")) GTEST_SKIP() << "groff is not installed";
    const program_case c = GetParam();
    const test::command_outcome help = run_command({bin_dir + "/" + c.program, "--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const rendered_page page = render(pages_dir + "/" + c.program + ".1");
    EXPECT_EQ(page.synopsis, c.synopsis);
    EXPECT_EQ(words_of(page.body), words_of(without_first_line(help.out)));
}

std::vector<program_case> built_programs() {
    std::vector<program_case> programs{{"tessaly-batch", "tessaly-batch [options]"}};
#ifdef TESSALY_WINDOW_BUILT
    programs.push_back({"tessaly", "tessaly [options]"});
#endif
    return programs;
}

INSTANTIATE_TEST_SUITE_P(manual, program_page, testing::ValuesIn(built_programs()),
                         [](const testing::TestParamInfo<program_case>& p) {
                             std::string name = p.param.program;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

struct text_case {
    const char* name;
    const char* usage;  // after "Usage: p [options]\n\n"
};

// Texts that roff would take for its own: a line or a value starting with a dot or a quote,
// backslashes, minus signs, a heading, a tagged line with only its term and one kept as laid
// out.
const text_case text_cases[] = {
    {"paragraph_starting_with_a_dot", ".roi files and\n'quoted' names are read.\n"},
    {"backslashes", "Bytes are written as \\xNN and \\\\ stays two.\n"},
    {"option_value_with_a_dot",
     "Options:\n  --data-dir DIR       .config/tessaly, or\n                       'here'\n"},
    {"term_alone", "Input:\n  --evaluate \"x,y,z;...\"\n                       .one arrangement\n"},
    {"kept_lines", "JSON: {\"a\",\n  \"b\": [x,y],\n.c\n'd\n  \\e\n"},
    {"numbered_list", "Exit status:\n  0  finished\n  2  bad -x arguments\n     or files\n"},
};

class roff_text : public testing::TestWithParam<text_case> {};

// Every word reaches the reader as written.
TEST_P(roff_text, survives_groff) {
    if (!test::on_path("groff")) GTEST_SKIP() << "groff is not installed";
    const test::temp_directory dir;
    const std::string usage = std::string("Usage: p [options]\n\n") + GetParam().usage;
    test::write_file(dir.file("p.1"), manual_page({"p", "a program", "1.2.3"}, usage));
    const rendered_page page = render(dir.file("p.1"));
    EXPECT_EQ(page.synopsis, "p [options]");
    EXPECT_EQ(words_of(page.body), words_of(without_first_line(usage)));
}

INSTANTIATE_TEST_SUITE_P(manual, roff_text, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<text_case>& p) { return p.param.name; });

}  // namespace
}  // namespace tessaly
