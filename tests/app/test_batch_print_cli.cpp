// tessaly-batch --print and --views-dir, run as a user runs them: the PDF's pages and paper as
// a PDF reader sees them (pdfinfo, pdftoppm), the pictures written, and the refusals.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/batch_configuration.h"
#include "app/batch_process.h"
#include "display/preference_files.h"
#include "print/print_job.h"
#include "support/pdf_reader.h"

namespace tessaly {
namespace {

constexpr const char* arrangement = "1.2,0.8,0.305;3.0,2.1335,1.14";

// The page count and the first page's size rounded to whole points.
struct rounded_pdf_facts {
    int pages = -1;
    int width_pt = -1;
    int height_pt = -1;
};

rounded_pdf_facts pdf_info(const std::string& path) {
    const pdf_facts read = read_pdf_facts(path);
    rounded_pdf_facts facts;
    facts.pages = read.pages;
    if (read.pages >= 0) {
        facts.width_pt = static_cast<int>(std::lround(read.width_pt));
        facts.height_pt = static_cast<int>(std::lround(read.height_pt));
    }
    return facts;
}

// Page `page` of the PDF as an image of 20 dots per inch.
QImage pdf_page(const std::string& pdf, int page, const std::string& root) {
    const std::string command = "pdftoppm -r 20 -png -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + root + "'";
    if (std::system(command.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(root + ".png"));
}

bool exists(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0;
}

std::set<std::string> entries_of(const std::string& directory) {
    std::set<std::string> names;
    if (DIR* d = opendir(directory.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// The run's temporary results files, named tsy..., in the directory's TMPDIR.
int temporary_results(const batch_dir& dir) {
    const std::set<std::string> names = entries_of(dir.path() + "/tmp");
    return static_cast<int>(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("tsy", 0) == 0; }));
}

// A batch directory with the shipped preference files, or with a names.ini whose print
// settings a test has changed.
class print_dir : public batch_dir {
public:
    print_dir() {
        copy_from_run_directory(colours_file_name);
        copy_from_run_directory(names_file_name);
    }
    std::string file(const std::string& name) const { return path() + "/" + name; }

    names_file_contents names() const {
        names_file_contents n;
        EXPECT_TRUE(read_names_file(file(names_file_name), n));
        return n;
    }
    void set_print_settings(const print_settings& p) const {
        names_file_contents n = names();
        n.print = p;
        ASSERT_TRUE(write_names_file(file(names_file_name), n));
    }
};

#define REQUIRE_POPPLER()                                      \
    if (!have_program("pdfinfo") || !have_program("pdftoppm")) \
    GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed to read the PDF back"

// A short run prints every page the shipped print settings choose, as the window's Print
// would after that run: all seven views flagged, less the wizard page no batch run has, on
// portrait A4 (595 x 842 pt), and exits as the run does.
TEST(batch_print_cli, default_run_prints_every_chosen_page_on_a4) {
    REQUIRE_POPPLER();
    print_dir dir;
    const names_file_contents shipped = dir.names();
    print_request request;
    request.results_available = true;
    const std::size_t expected_pages = pages_to_print(shipped.print, request).size();
    EXPECT_EQ(expected_pages, 6u) << "the shipped names.ini no longer flags every view";

    const outcome o = dir.run(
        {"--solutions", "1", "--iterations", "10", "--no-confirm", "--repeatable", "--quiet", "--print", "out.pdf"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lines_of(o.out).at(0), "Optimization has finished");
    EXPECT_TRUE(o.err.empty()) << o.err;
    const rounded_pdf_facts pdf = pdf_info(dir.file("out.pdf"));
    EXPECT_EQ(pdf.pages, static_cast<int>(expected_pages));
    EXPECT_EQ(pdf.width_pt, 595);
    EXPECT_EQ(pdf.height_pt, 842);
}

// After a run that scored nothing only the configuration report is left to print; when it is
// not among the views chosen nothing is printed and stderr says why. The run's status stands.
TEST(batch_print_cli, failed_run_prints_only_the_configuration_report) {
    REQUIRE_POPPLER();
    print_dir dir;
    const std::string config = changed_configuration(dir, "ceiling.roi", dependent_above_the_ceiling);
    ASSERT_FALSE(config.empty());
    const outcome some =
        dir.run({"--config", config, "--quiet", "--print", "some.pdf", "--print-views", "301,304,307"});
    EXPECT_EQ(some.status, 3) << some.err;
    EXPECT_EQ(pdf_info(dir.file("some.pdf")).pages, 1);

    const outcome none = dir.run({"--config", config, "--quiet", "--print", "none.pdf", "--print-views", "301,302"});
    EXPECT_EQ(none.status, 3) << none.err;
    EXPECT_FALSE(exists(dir.file("none.pdf")));
    EXPECT_NE(none.err.find("tessaly-batch: --print none.pdf: nothing printed: no solution was found"),
              std::string::npos)
        << none.err;
}

struct paper_case {
    const char* name;
    std::vector<std::string> options;
    int width_pt;
    int height_pt;
};

// The paper and its orientation come from --page and --landscape; --print-views 304 prints
// the configuration report alone, on one page, with a line on stderr saying so.
TEST(batch_print_cli, paper_size_and_orientation) {
    REQUIRE_POPPLER();
    const paper_case cases[] = {
        {"a4_landscape", {"--landscape"}, 842, 595},
        {"letter_portrait", {"--page", "letter"}, 612, 792},
        {"letter_landscape", {"--page", "letter", "--landscape"}, 792, 612},
    };
    for (const paper_case& c : cases) {
        SCOPED_TRACE(c.name);
        print_dir dir;
        std::vector<std::string> args = {"--evaluate", arrangement, "--print", "one.pdf", "--print-views", "304"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const outcome o = dir.run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("Printed 1 page (views 304) on "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(" paper to one.pdf"), std::string::npos) << o.err;
        const rounded_pdf_facts pdf = pdf_info(dir.file("one.pdf"));
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_EQ(pdf.width_pt, c.width_pt);
        EXPECT_EQ(pdf.height_pt, c.height_pt);
    }
}

// The print settings of names.ini decide what is not given: its flags (the wizard page among
// them, which still does not print), its scheme and its font size make the same pages as the
// same settings given as options, and an option given instead changes the page.
TEST(batch_print_cli, names_ini_settings_are_used_when_not_given) {
    REQUIRE_POPPLER();
    print_dir dir;
    print_settings stored;
    const int32_t stored_flags[printable_views] = {0, 0, 0, 1, 1, 0, 1};  // 304, 305, 307
    std::copy(std::begin(stored_flags), std::end(stored_flags), stored.print_flags);
    stored.print_colour_scheme = 1;  // "White on black"
    stored.font_size_choice = 6;
    dir.set_print_settings(stored);

    const outcome from_file = dir.run({"--evaluate", arrangement, "--quiet", "--print", "file.pdf"});
    ASSERT_EQ(from_file.status, 0) << from_file.err;
    const outcome given = dir.run({"--evaluate", arrangement, "--quiet", "--print", "given.pdf", "--print-views",
                                   "307,304", "--print-scheme", "1", "--print-font", "6"});
    ASSERT_EQ(given.status, 0) << given.err;
    const outcome other_font =
        dir.run({"--evaluate", arrangement, "--quiet", "--print", "font.pdf", "--print-font", "3"});
    ASSERT_EQ(other_font.status, 0) << other_font.err;
    const outcome other_scheme =
        dir.run({"--evaluate", arrangement, "--quiet", "--print", "scheme.pdf", "--print-scheme", "2"});
    ASSERT_EQ(other_scheme.status, 0) << other_scheme.err;

    EXPECT_EQ(pdf_info(dir.file("file.pdf")).pages, 2);
    EXPECT_EQ(pdf_info(dir.file("given.pdf")).pages, 2);
    const QImage file_page = pdf_page(dir.file("file.pdf"), 1, dir.file("file-1"));
    const QImage given_page = pdf_page(dir.file("given.pdf"), 1, dir.file("given-1"));
    const QImage font_page = pdf_page(dir.file("font.pdf"), 1, dir.file("font-1"));
    const QImage scheme_page = pdf_page(dir.file("scheme.pdf"), 1, dir.file("scheme-1"));
    ASSERT_FALSE(file_page.isNull());
    EXPECT_EQ(file_page, given_page);
    EXPECT_NE(font_page, file_page);
    // The page is paper in the scheme's background: black, then white in "Black on white".
    EXPECT_EQ(file_page.pixel(1, 1) & 0xFFFFFF, 0x000000u);
    ASSERT_FALSE(scheme_page.isNull());
    EXPECT_EQ(scheme_page.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

// Stored settings that choose nothing a batch run can print (only the wizard report) are
// refused before anything runs: status 2, the reason, no PDF and no results file.
TEST(batch_print_cli, nothing_to_print_is_refused_before_the_run) {
    print_dir dir;
    print_settings stored;
    const int32_t only_wizard[printable_views] = {0, 0, 0, 0, 1, 0, 0};
    std::copy(std::begin(only_wizard), std::end(only_wizard), stored.print_flags);
    dir.set_print_settings(stored);
    const outcome o = dir.run({"--solutions", "1", "--iterations", "10", "--print", "none.pdf"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--print: nothing to print"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--print-views"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_FALSE(exists(dir.file("none.pdf")));
    EXPECT_EQ(temporary_results(dir), 0);
}

// A PDF that cannot be written (its name is taken by a directory) is refused with status 5
// before anything runs, names the file, and leaves no file; one whose directory is missing is
// refused with status 2, also before anything runs.
TEST(batch_print_cli, unwritable_pdf) {
    print_dir dir;
    ASSERT_EQ(mkdir(dir.file("taken.pdf").c_str(), 0700), 0);
    const outcome taken = dir.run({"--evaluate", arrangement, "--quiet", "--print", dir.file("taken.pdf")});
    EXPECT_EQ(taken.status, 5);
    EXPECT_NE(taken.err.find("Cannot print to " + dir.file("taken.pdf") + ": "), std::string::npos) << taken.err;
    EXPECT_TRUE(entries_of(dir.file("taken.pdf")).empty());
    // Nothing else was left beside it either, no half-written temporary among them.
    const std::set<std::string> before = {colours_file_name, names_file_name, "ls_room.ini", "tmp",
                                          "stdout",          "stderr",        "taken.pdf"};
    EXPECT_EQ(entries_of(dir.path()), before);

    const outcome no_dir = dir.run({"--solutions", "1", "--print", dir.file("none/out.pdf")});
    EXPECT_EQ(no_dir.status, 2);
    EXPECT_NE(no_dir.err.find("there is no directory " + dir.file("none")), std::string::npos) << no_dir.err;
    EXPECT_EQ(temporary_results(dir), 0);
}

struct refusal_case {
    const char* name;
    std::vector<std::string> args;
    const char* message_part;
};

// Refused arguments end with status 2 before anything is run or written.
TEST(batch_print_cli, refused_arguments_run_nothing) {
    const refusal_case cases[] = {
        {"wizard_page",
         {"--print", "w.pdf", "--print-views", "305"},
         "--print-views 305: the wizard report exists only in the window session that ran the wizard"},
        {"not_pdf", {"--print", "w.ps"}, "must end in .pdf"},
        {"paper_without_print", {"--landscape"}, "give --print too"},
        {"with_save_config", {"--print", "w.pdf", "--save-config", "x.roi"}, "--save-config makes neither"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        print_dir dir;
        const outcome o = dir.run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message_part), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_EQ(temporary_results(dir), 0);
        EXPECT_FALSE(exists(dir.file("w.pdf")));
    }
}

// --views-dir writes exactly the six views a batch run has, each a PNG of the --size given,
// with a line per file on stderr.
TEST(batch_print_cli, views_dir_writes_every_view) {
    print_dir dir;
    ASSERT_EQ(mkdir(dir.file("views").c_str(), 0700), 0);
    const outcome o = dir.run({"--evaluate", arrangement, "--views-dir", "views/", "--size", "640x400"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::set<std::string> expected = {"301-data.png",          "302-room.png", "303-spectra.png",
                                            "304-configuration.png", "306-grp.png",  "307-error-graph.png"};
    EXPECT_EQ(entries_of(dir.file("views")), expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const QImage image(QString::fromStdString(dir.file("views/" + name)));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 640);
        EXPECT_EQ(image.height(), 400);
        EXPECT_NE(o.err.find(" (640x400) saved to views/" + name), std::string::npos) << o.err;
    }
}

// With --sensitivity, --views-dir adds the table as 308-sensitivity.png and --print its page
// after the error graph; without it neither has it.
TEST(batch_print_cli, sensitivity_picture_and_page_only_with_the_option) {
    REQUIRE_POPPLER();
    print_dir dir;
    ASSERT_EQ(mkdir(dir.file("with").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("without").c_str(), 0700), 0);
    const outcome with = dir.run({"--evaluate", arrangement, "--sensitivity", "--views-dir", "with/", "--size",
                                  "640x400", "--print", "with.pdf"});
    ASSERT_EQ(with.status, 0) << with.err;
    const outcome without =
        dir.run({"--evaluate", arrangement, "--views-dir", "without/", "--size", "640x400", "--print", "without.pdf"});
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_TRUE(exists(dir.file("with/308-sensitivity.png")));
    EXPECT_FALSE(exists(dir.file("without/308-sensitivity.png")));
    const QImage table(QString::fromStdString(dir.file("with/308-sensitivity.png")));
    EXPECT_EQ(table.width(), 640);
    EXPECT_EQ(pdf_info(dir.file("with.pdf")).pages, pdf_info(dir.file("without.pdf")).pages + 1);
}

// A views directory that is missing or is a file is refused before the run (status 2); a
// picture that cannot be written in it ends with status 5 and names it.
TEST(batch_print_cli, views_dir_refusals) {
    print_dir dir;
    write_file(dir.file("plain"), "not a directory");
    const outcome missing = dir.run({"--solutions", "1", "--views-dir", "absent"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--views-dir absent: there is no such directory"), std::string::npos) << missing.err;
    const outcome file = dir.run({"--solutions", "1", "--views-dir", "plain"});
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(file.err.find("--views-dir plain: it is not a directory"), std::string::npos) << file.err;
    EXPECT_EQ(temporary_results(dir), 0);

    ASSERT_EQ(mkdir(dir.file("views").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("views/302-room.png").c_str(), 0700), 0);
    const outcome taken = dir.run({"--evaluate", arrangement, "--quiet", "--views-dir", "views"});
    EXPECT_EQ(taken.status, 5);
    EXPECT_NE(taken.err.find("Cannot write the picture views/302-room.png"), std::string::npos) << taken.err;
}

}  // namespace
}  // namespace tessaly
