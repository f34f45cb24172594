// The command line of tessaly-batch's printout and picture directory: what each option sets,
// the combinations refused with their messages, and the print settings they make together
// with those of names.ini.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_print_options.h"

namespace tessaly {
namespace {

using flags = std::array<int32_t, printable_views>;

// One row of the table below: args goes to parse_batch_options as it stands, and the other members
// after name are what batch_options must hold afterwards. The rows are filled by position, so a
// member added or moved here must be added or moved in every row as well.
struct good_case {
    const char* name;
    std::vector<std::string> args;
    // Empty when --print is not given, as in views_dir_alone.
    std::string print_path;
    // Slot i stands for view 301 + i. "307, 301,304" sets slots 6, 0 and 3, so neither the order
    // of the numbers nor a space after a comma matters. Slot 4 would be view 305, which
    // --print-views refuses, so no row here sets it.
    std::optional<flags> print_flags;
    std::optional<int32_t> scheme;
    std::optional<int32_t> font;
    // Three states: 1 from --only-best, 0 from --no-only-best, empty when neither is given. The 0
    // must stay distinct from empty, because only a set value overrides the stored one.
    std::optional<int32_t> only_best;
    // The paper name is matched without regard to case: "A4" and "letter" are both accepted.
    std::optional<batch_page_size> page;
    // A plain bool with no unset state: without --landscape it is false.
    bool landscape;
    // Kept as typed, including a trailing slash such as "v/".
    std::string views_dir;
};

// Each option reaches its field; what is not given stays unset, so that names.ini decides it.
TEST(batch_print_options, good_combinations_set_their_fields) {
    // In the optional columns {} means the option was not given, while 0 is a value that was
    // given, such as --print-font 0 in every_print_option.
    const good_case cases[] = {
        {"print_alone", {"--print", "out.pdf"}, "out.pdf", {}, {}, {}, {}, {}, false, ""},
        {"every_print_option",
         {"--print", "o.PDF", "--print-views", "307, 301,304", "--print-scheme", "1", "--print-font", "0",
          "--only-best", "--page", "letter", "--landscape"},
         "o.PDF",
         flags{1, 0, 0, 1, 0, 0, 1},
         1,
         0,
         1,
         batch_page_size::letter,
         true,
         ""},
        {"grp_view_alone_and_upper_case_paper",
         {"--print", "p.pdf", "--print-views", "306", "--page", "A4", "--print-font", "6", "--print-scheme", "2"},
         "p.pdf",
         flags{0, 0, 0, 0, 0, 1, 0},
         2,
         6,
         {},
         batch_page_size::a4,
         false,
         ""},
        {"after_an_evaluation",
         {"--evaluate", "1,1,1;2,2,1", "--print", "e.pdf"},
         "e.pdf",
         {},
         {},
         {},
         {},
         {},
         false,
         ""},
        {"every_arrangement_over_a_stored_only_best",
         {"--print", "a.pdf", "--no-only-best"},
         "a.pdf",
         {},
         {},
         {},
         0,
         {},
         false,
         ""},
        {"views_dir_alone", {"--views-dir", "pictures"}, "", {}, {}, {}, {}, {}, false, "pictures"},
        {"everything_after_one_run",
         {"--views-dir", "v/", "--print", "p.pdf", "--view", "306", "--output", "g.png"},
         "p.pdf",
         {},
         {},
         {},
         {},
         {},
         false,
         "v/"},
    };
    for (const good_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each row, so that a field set by one row cannot pass for the result of
        // the next.
        batch_options o;
        std::string error;
        // A refused row ends the whole test here, since its fields would not be worth comparing;
        // the trace above names the row.
        ASSERT_TRUE(parse_batch_options(c.args, o, error)) << error;
        EXPECT_EQ(o.print_path, c.print_path);
        // Comparing the optionals themselves also checks that they are empty: an empty one is not
        // equal to one holding zeros.
        EXPECT_EQ(o.print_flags, c.print_flags);
        EXPECT_EQ(o.print_colour_scheme, c.scheme);
        EXPECT_EQ(o.print_font_choice, c.font);
        EXPECT_EQ(o.print_only_best, c.only_best);
        EXPECT_EQ(o.page_size, c.page);
        EXPECT_EQ(o.landscape, c.landscape);
        EXPECT_EQ(o.views_dir, c.views_dir);
    }
}

// --size sizes the pictures of --views-dir as it sizes the --view picture.
TEST(batch_print_options, size_applies_to_the_views_directory) {
    batch_options o;
    std::string error;
    ASSERT_TRUE(parse_batch_options({"--views-dir", "v", "--size", "640x400"}, o, error)) << error;
    // The size is accepted although no single view was asked for; --views-dir alone is enough to
    // give it a use.
    EXPECT_FALSE(o.view.has_value());
    EXPECT_EQ(o.view_width, 640);
    EXPECT_EQ(o.view_height, 400);
}

// A row that must be refused. message_part may be the whole message or just the piece that tells
// this refusal from the others.
struct bad_case {
    const char* name;
    std::vector<std::string> args;
    const char* message_part;
};

// Bad values, settings of a printout that is not asked for, and outputs that need a run given
// where none is made are refused, each with a message saying why.
TEST(batch_print_options, bad_combinations_are_refused_with_a_message) {
    // The rows go from bad values, through print settings given without --print, to outputs
    // combined with something that makes no run. landscape_without_print also gives --views-dir,
    // which shows that a picture directory does not count as a printout.
    const bad_case cases[] = {
        {"print_not_pdf", {"--print", "out.ps"}, "--print \"out.ps\" must end in .pdf"},
        {"print_without_value", {"--print"}, "--print needs a value"},
        {"print_views_text",
         {"--print", "p.pdf", "--print-views", "data"},
         "--print-views needs view numbers separated by commas, such as 301,302,304, not \"data\""},
        {"print_views_empty", {"--print", "p.pdf", "--print-views", ""}, "needs view numbers"},
        {"print_views_trailing_comma", {"--print", "p.pdf", "--print-views", "301,"}, "needs view numbers"},
        {"print_views_wizard",
         {"--print", "p.pdf", "--print-views", "301,305"},
         "--print-views 305: the wizard report exists only in the window session that ran the wizard"},
        {"print_views_below",
         {"--print", "p.pdf", "--print-views", "300"},
         "--print-views: 300 is not a view that can be printed: 301 (Data), 302 (Room), 303 (Spectra), "
         "304 (Configuration), 306 (GRP) or 307 (Error graph)"},
        {"print_views_startup", {"--print", "p.pdf", "--print-views", "98"}, "98 is not a view that can be printed"},
        {"print_views_twice", {"--print", "p.pdf", "--print-views", "301,302, 301"}, "301 is given twice"},
        {"scheme_3", {"--print", "p.pdf", "--print-scheme", "3"}, "--print-scheme 3 is outside its range 0 to 2"},
        {"font_7", {"--print", "p.pdf", "--print-font", "7"}, "--print-font 7 is outside its range 0 to 6"},
        {"font_negative", {"--print", "p.pdf", "--print-font", "-1"}, "--print-font -1 is outside"},
        {"page_a3", {"--print", "p.pdf", "--page", "a3"}, "--page must be a4 or letter, not \"a3\""},
        {"print_views_without_print",
         {"--print-views", "301"},
         "--print-views chooses the pages of --print: give "
         "--print too"},
        {"scheme_without_print", {"--print-scheme", "1"}, "--print-scheme is the colour scheme of --print"},
        {"font_without_print", {"--print-font", "3"}, "--print-font is the font size of --print"},
        {"only_best_without_print", {"--only-best"}, "--only-best limits the Room and Spectra pages of --print"},
        {"no_only_best_without_print",
         {"--no-only-best"},
         "--no-only-best shows every arrangement on the Room and Spectra pages of --print"},
        {"page_without_print", {"--page", "letter"}, "--page is the paper of --print: give --print too"},
        {"landscape_without_print", {"--landscape", "--views-dir", "v"}, "--landscape turns the paper of --print"},
        {"print_with_save_config",
         {"--print", "p.pdf", "--save-config", "x.roi"},
         "--print shows the results of a run or an evaluation; --save-config makes neither"},
        {"views_dir_with_save_config",
         {"--views-dir", "v", "--save-config", "x.roi"},
         "--views-dir shows the results of a run or an evaluation; --save-config makes neither"},
        {"print_with_startup_view",
         {"--print", "p.pdf", "--view", "98", "--output", "s.png"},
         "--view 98 is drawn without a run, and --print needs one (or --evaluate): give them in separate calls"},
        {"views_dir_with_configuration_view",
         {"--views-dir", "v", "--view", "304", "--output", "c.png"},
         "--view 304 is drawn without a run, and --views-dir needs one"},
        {"views_dir_empty", {"--views-dir", ""}, "--views-dir needs the name of a directory"},
        {"views_dir_without_value", {"--views-dir"}, "--views-dir needs a value"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_options o;
        std::string error;
        // Not fatal, so the message is still checked and the remaining rows still run.
        EXPECT_FALSE(parse_batch_options(c.args, o, error));
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}

// Without print options the stored settings stand; each option given replaces its own field
// only, --print-views all seven flags at once; the font scale follows the choice.
TEST(batch_print_options, options_go_over_the_stored_settings) {
    print_settings stored;
    stored.font_scale = 0.0f;  // as an old file holds it beside "much smaller"
    stored.font_size_choice = 0;
    // Slot 4, view 305, is set here although --print-views would refuse it: stored flags are
    // carried over as they are.
    const int32_t stored_flags[printable_views] = {0, 1, 0, 1, 1, 0, 1};
    std::copy(std::begin(stored_flags), std::end(stored_flags), stored.print_flags);
    stored.print_colour_scheme = 2;
    // Stored as 0 so that --only-best further down makes a visible change to 1.
    stored.only_best = 0;

    // Never parsed, so its optional print fields are empty and each setting has to come from the
    // stored ones.
    batch_options none;
    const print_settings kept = effective_print_settings(none, stored);
    EXPECT_EQ(kept.font_size_choice, 0);
    // The expected scale is worked out from the choice, not read from the stored font_scale.
    EXPECT_FLOAT_EQ(kept.font_scale, print_font_scale(0));
    for (int i = 0; i < printable_views; ++i) EXPECT_EQ(kept.print_flags[i], stored_flags[i]) << i;
    EXPECT_EQ(kept.print_colour_scheme, 2);
    EXPECT_EQ(kept.only_best, 0);

    batch_options o;
    std::string error;
    // Parsed from a command line rather than filled in by hand, so the path from option text to
    // print settings is covered in one go.
    ASSERT_TRUE(parse_batch_options(
        {"--print", "p.pdf", "--print-views", "302,306", "--print-font", "6", "--only-best"}, o, error))
        << error;
    const print_settings given = effective_print_settings(o, stored);
    // Views 302 and 306 are slots 1 and 5. Stored slots 3, 4 and 6 drop to 0, because the list
    // replaces the stored flags instead of adding to them.
    const int32_t expected_flags[printable_views] = {0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < printable_views; ++i) EXPECT_EQ(given.print_flags[i], expected_flags[i]) << i;
    EXPECT_EQ(given.font_size_choice, 6);
    // Choice 6, the top of the range, gives twice the normal scale; the stored 0.0 has no part in
    // it.
    EXPECT_FLOAT_EQ(given.font_scale, 2.0f);
    // No --print-scheme was given, so the stored 2 survives beside the replaced fields.
    EXPECT_EQ(given.print_colour_scheme, 2);
    EXPECT_EQ(given.only_best, 1);
}

}  // namespace
}  // namespace tessaly
