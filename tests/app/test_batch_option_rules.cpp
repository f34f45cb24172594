// The command line's rules beyond each option's own value: a file or folder option needs a
// name, an option given twice must say the same thing, and each mode refuses the options it
// would ignore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_options.h"

namespace tessaly {
namespace {

// One command line and the answer it must get. The message is a borrowed pointer, so a text built
// at run time has to stay alive until expect_cases returns, and it must not be null, because
// expect_cases makes a std::string from it.
struct rule_case {
    const char* name;
    // The words as typed after the program's name: the first element is already an option.
    std::vector<std::string> args;
    const char* message;  // empty: accepted
};

// Parses each row on its own and compares the whole error text, so a change of wording in the
// parser fails here too. The checks are EXPECT, not ASSERT: a failing row is reported under its
// name and the rows after it still run.
void expect_cases(const std::vector<rule_case>& cases) {
    for (const rule_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row: options or an error left by one row would otherwise reach the next
        // one.
        batch_options o;
        std::string error;
        const bool accepted = parse_batch_options(c.args, o, error);
        // An accepted row checks the return value only; the error text is printed if the row
        // fails.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(accepted) << error;
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error, c.message);
        }
    }
}

// An empty name for any file or folder is refused, naming the option, instead of meaning
// "the default" or "nothing to do".
TEST(batch_option_rules, empty_names_are_refused) {
    // The empty string is a word of its own on the command line, which is different from an option
    // with no word after it. Directories get a wording of their own, "the name of a directory".
    expect_cases({
        {"config", {"--config", ""}, "--config needs a file name"},
        {"save_config", {"--save-config", ""}, "--save-config needs a file name"},
        {"results", {"--results", ""}, "--results needs a file name"},
        {"output", {"--view", "301", "--output", ""}, "--output needs a file name"},
        {"print", {"--print", ""}, "--print needs a file name"},
        {"data_dir", {"--data-dir", ""}, "--data-dir needs the name of a directory"},
        {"views_dir", {"--views-dir", ""}, "--views-dir needs the name of a directory"},
    });
}

// A repeat that changes nothing is accepted, however its value is written; one that changes
// a value, or a switch given with its opposite, is refused naming both.
TEST(batch_option_rules, repeats_must_agree) {
    // Values are compared by what they mean: "7" and "07" agree, and so do the view lists 301,302
    // and 302,301. A refusal quotes the words as typed, with a two-word value joined by a space,
    // as in "40 250". Contradicting switches are named in the order given, and an agreeing repeat
    // before them does not hide the contradiction.
    expect_cases({
        {"same_number", {"--solutions", "7", "--solutions", "07"}, ""},
        {"same_switch", {"--repeatable", "--repeatable"}, ""},
        {"same_paper_in_other_case", {"--print", "p.pdf", "--page", "A4", "--page", "a4"}, ""},
        {"same_views_in_other_order", {"--print", "p.pdf", "--print-views", "301,302", "--print-views", "302,301"}, ""},
        {"help_both_ways", {"-h", "--help"}, ""},
        {"same_band", {"--band", "40", "250", "--band", "40", "250"}, ""},
        {"numbers",
         {"--solutions", "7", "--solutions", "8"},
         "--solutions is given twice with different values, \"7\" and \"8\": give it once"},
        {"switch_and_its_opposite",
         {"--repeatable", "--no-repeatable"},
         "--repeatable and --no-repeatable contradict each other: give one of them"},
        {"opposite_after_a_repeat",
         {"--no-confirm", "--no-confirm", "--confirm"},
         "--no-confirm and --confirm contradict each other: give one of them"},
        {"modal_pair",
         {"--time-based", "--frequency-based"},
         "--time-based and --frequency-based contradict each other: give one of them"},
        {"only_best_pair",
         {"--print", "p.pdf", "--only-best", "--no-only-best"},
         "--only-best and --no-only-best contradict each other: give one of them"},
        {"paths",
         {"--config", "a.roi", "--config", "b.roi"},
         "--config is given twice with different values, \"a.roi\" and \"b.roi\": give it once"},
        {"band",
         {"--band", "40", "250", "--band", "40", "260"},
         "--band is given twice with different values, \"40 250\" and \"40 260\": give it once"},
        {"view",
         {"--view", "301", "--output", "v.png", "--view", "302"},
         "--view is given twice with different values, \"301\" and \"302\": give it once"},
        {"size",
         {"--views-dir", "v", "--size", "640x400", "--size", "640x480"},
         "--size is given twice with different values, \"640x400\" and \"640x480\": give it once"},
    });
}

// Well formed, one loudspeaker and then the listener, but outside the default boxes, where the
// listener's x starts at 2.438 m. The parser still has to accept it: boxes depend on the
// configuration, and parsing looks at the words alone.
constexpr const char* arrangement = "1,1,1;2,2,1";

// Each mode takes the options it uses and refuses, naming it, each that it would ignore:
// the results file and the search settings outside a run, the JSON summary where nothing is
// printed on stdout.
TEST(batch_option_rules, each_mode_refuses_what_it_ignores) {
    // These four texts start after the option's name, which is put in front with a space where a
    // message is built.
    const std::string evaluating =
        "has no effect with --evaluate, which scores one arrangement without a search: "
        "leave it out";
    const std::string saving =
        "has no effect with --save-config, which saves the configuration and runs nothing: "
        "leave it out";
    const std::string startup =
        "has no effect with --view 98, which draws the start-up screen and runs nothing: "
        "leave it out";
    const std::string report =
        "has no effect with --view 304, which draws the configuration report and runs "
        "nothing: leave it out";
    const std::vector<std::string> startup_view = {"--view", "98", "--output", "s.png"};
    const std::vector<std::string> report_view = {"--view", "304", "--output", "c.png"};
    // Takes the base by value, so the shared view vectors stay as they are for the next row.
    auto with = [](std::vector<std::string> base, std::vector<std::string> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    // Row layout: the refused option, the reason, then the command line from index 2 on. Two rows
    // put the refused option before the mode, since the order of the words must not matter.
    const std::vector<std::string> refusals[] = {
        {"--results", evaluating, "--evaluate", arrangement, "--results", "r.txt"},
        {"--solutions", evaluating, "--evaluate", arrangement, "--solutions", "3"},
        {"--no-repeatable", evaluating, "--evaluate", arrangement, "--no-repeatable"},
        {"--confirm", evaluating, "--confirm", "--evaluate", arrangement},
        {"--termination", evaluating, "--evaluate", arrangement, "--termination", "10"},
        {"--results", saving, "--save-config", "s.roi", "--results", "r.txt"},
        {"--json", saving, "--json", "--save-config", "s.roi"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r[0]);
        batch_options o;
        std::string error;
        // The first row parses --evaluate 1,1,1;2,2,1 --results r.txt and expects "--results has
        // no effect with --evaluate, ...". A row needs at least its two leading strings, or
        // begin() + 2 would pass the end.
        EXPECT_FALSE(parse_batch_options(std::vector<std::string>(r.begin() + 2, r.end()), o, error));
        EXPECT_EQ(error, r[0] + " " + r[1]);
    }
    // Named strings, because the rows keep only the pointers from c_str().
    const std::string startup_json = "--json " + startup;
    const std::string startup_band = "--band " + startup;
    const std::string startup_extreme = "--extreme " + startup;
    const std::string report_results = "--results " + report;
    const std::string report_json = "--json " + report;
    // The same option can be refused in one mode and taken in another. --solutions is refused with
    // a plain evaluation but taken once --print is added, because the printout reports the
    // settings. --band counts for an evaluation's score but not for the start-up screen. --help
    // wins over the clash of --evaluate and --results that is refused above.
    expect_cases({
        {"startup_json", with(startup_view, {"--json"}), startup_json.c_str()},
        {"startup_band", with(startup_view, {"--band", "40", "250"}), startup_band.c_str()},
        {"startup_extreme", with(startup_view, {"--extreme"}), startup_extreme.c_str()},
        {"report_results", with(report_view, {"--results", "r.txt"}), report_results.c_str()},
        {"report_json", with(report_view, {"--json"}), report_json.c_str()},
        // What each mode does use.
        {"run_takes_everything",
         {"--results", "r.txt", "--json", "--solutions", "3", "--no-repeatable", "--time-based", "--band", "40", "250"},
         ""},
        {"evaluation_scores_with_the_band_weights_and_model",
         {"--evaluate", arrangement, "--json", "--band", "40", "250", "--weights", "30", "--frequency-based"},
         ""},
        {"drawn_evaluation_reports_the_settings",
         {"--evaluate", arrangement, "--print", "p.pdf", "--solutions", "3", "--extreme"},
         ""},
        {"saving_keeps_the_settings", {"--save-config", "s.roi", "--solutions", "3", "--no-confirm", "--quiet"}, ""},
        {"report_shows_the_settings", with(report_view, {"--solutions", "3", "--config", "a.roi"}), ""},
        {"startup_reads_a_given_configuration", with(startup_view, {"--config", "a.roi", "--quiet"}), ""},
        {"help_whatever_else", {"--help", "--evaluate", arrangement, "--results", "r.txt"}, ""},
    });
}

// The graph options act only where a result view is drawn or printed: refused without a
// picture or printout and beside the screens that show no graph, taken with each output, and a
// switch and its opposite are one option.
TEST(batch_option_rules, graph_options_need_a_drawn_result) {
    // Unlike the texts of the previous test, this one brings its own leading space, so the
    // option's name is joined to it directly.
    const std::string alone =
        " has no effect without a picture or printout (--view, --views-dir or --print): leave it out";
    const std::string no_log = "--no-log-frequency" + alone;
    const std::string classic_alone = "--classic-views" + alone;
    const std::string evaluated = "--log-frequency" + alone;
    // The start-up screen and the configuration report do write a picture, so the text about a
    // missing picture would be wrong for them; the mode is named instead.
    const std::string startup =
        "--classic-views has no effect with --view 98, which draws the start-up screen and runs nothing: leave it out";
    const std::string report =
        "--log-frequency has no effect with --view 304, which draws the configuration report and runs nothing: "
        "leave it out";
    // With --save-config or a plain --evaluate the missing picture is the reason given, not the
    // mode. The row of opposites draws view 303, which leaves the contradiction as the one thing
    // to refuse. An evaluation takes these options as soon as --print gives it something to draw.
    expect_cases({
        {"run_without_output", {"--no-log-frequency"}, no_log.c_str()},
        {"saving", {"--save-config", "s.roi", "--classic-views"}, classic_alone.c_str()},
        {"evaluation_without_output", {"--evaluate", arrangement, "--log-frequency"}, evaluated.c_str()},
        {"startup_screen", {"--view", "98", "--output", "s.png", "--classic-views"}, startup.c_str()},
        {"configuration_report", {"--view", "304", "--output", "c.png", "--log-frequency"}, report.c_str()},
        {"opposites",
         {"--view", "303", "--output", "s.png", "--log-frequency", "--no-log-frequency"},
         "--log-frequency and --no-log-frequency contradict each other: give one of them"},
        {"view", {"--view", "303", "--output", "s.png", "--log-frequency", "--no-classic-views"}, ""},
        {"views_dir", {"--views-dir", "d", "--classic-views"}, ""},
        {"printout_of_an_evaluation", {"--evaluate", arrangement, "--print", "p.pdf", "--no-classic-views"}, ""},
    });
}

}  // namespace
}  // namespace tessaly
