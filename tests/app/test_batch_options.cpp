// The command line of tessaly-batch: every option, its range check and its message, and the
// arrangement text of --evaluate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_options.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {
namespace {

// Forwards to parse_batch_options, so that a test can write the arguments as a braced list.
// Nothing is reset here: o and error belong to the caller, and a test that relies on default
// values must pass a new batch_options.
bool parse(std::vector<std::string> args, batch_options& o, std::string& error) {
    return parse_batch_options(args, o, error);
}

// Every option reaches its field; the weights split into short and long term.
TEST(batch_options, every_option_sets_its_field) {
    batch_options o;
    std::string error;
    // All these options share one call, so each must consume exactly its own values: --band takes
    // the two arguments 40 and 250, and a switch such as --no-confirm takes none. If one took too
    // many or too few, the option after it would be misread and the call or a later check would
    // fail.
    ASSERT_TRUE(parse({"--config",     "a.roi", "--data-dir",   "/data",        "--results",     "r.txt",
                       "--solutions",  "7",     "--no-confirm", "--repeatable", "--no-extreme",  "--frequency-based",
                       "--iterations", "250",   "--tolerance",  "0.001",        "--termination", "10",
                       "--weights",    "30",    "--band",       "40",           "250",           "--json",
                       "--quiet"},
                      o, error))
        << error;
    EXPECT_EQ(o.config_path, "a.roi");
    EXPECT_EQ(o.data_dir, "/data");
    EXPECT_EQ(o.results_path, "r.txt");
    EXPECT_TRUE(o.json);
    EXPECT_TRUE(o.quiet);

    // The three fields assigned here start at values other than the expected ones (2 against 7, 2
    // against 1, 1 against 0), so the checks below fail if apply_overrides leaves them alone.
    run_settings s{};
    s.solutions = 2;
    s.confirm_factor = 2;
    s.extreme_starts = 1;
    apply_overrides(o, s);
    EXPECT_EQ(s.solutions, 7);
    // Confirmation is held as a factor, not as a flag: --no-confirm gives 1 and --confirm gives 2.
    EXPECT_EQ(s.confirm_factor, 1);
    EXPECT_EQ(s.repeatable_starts, 1);
    EXPECT_EQ(s.extreme_starts, 0);
    EXPECT_EQ(s.frequency_based_modal, 1);
    EXPECT_EQ(s.max_iterations, 250);
    EXPECT_FLOAT_EQ(s.error_tolerance, 0.001f);
    EXPECT_EQ(s.termination_mode, 10);
    // --weights takes only the short-term share in percent; the long-term share is the rest, here
    // 100 - 30 = 70.
    EXPECT_EQ(s.weight_short_term, 30);
    EXPECT_EQ(s.weight_long_term, 70);
    EXPECT_FLOAT_EQ(s.frequency_low, 40.0f);
    EXPECT_FLOAT_EQ(s.frequency_high, 250.0f);
}

// The opposite switches, the defaults of the paths, and settings left alone without options.
TEST(batch_options, opposite_switches_and_defaults) {
    batch_options o;
    std::string error;
    ASSERT_TRUE(parse({"--confirm", "--extreme", "--time-based", "--no-repeatable"}, o, error)) << error;
    EXPECT_TRUE(o.data_dir.empty()) << "not given: the data files are looked for along their order";
    EXPECT_TRUE(o.config_path.empty());
    EXPECT_TRUE(o.results_path.empty());
    // evaluate is an optional, which keeps "not given" apart from any text that was given.
    EXPECT_FALSE(o.evaluate.has_value());
    run_settings s{};
    // These settings start opposite to what the switches ask for, so each switch must write its
    // value and not merely leave a default standing.
    s.confirm_factor = 1;
    s.frequency_based_modal = 1;
    s.repeatable_starts = 1;
    // No --iterations is given above, so this 500 must come through apply_overrides unchanged:
    // only options that were given may override a setting.
    s.max_iterations = 500;
    apply_overrides(o, s);
    EXPECT_EQ(s.confirm_factor, 2);
    EXPECT_EQ(s.extreme_starts, 1);
    EXPECT_EQ(s.frequency_based_modal, 0);
    EXPECT_EQ(s.repeatable_starts, 0);
    EXPECT_EQ(s.max_iterations, 500);

    // A new object keeps the switches parsed above out of this check. --help counts as a
    // successful parse, so a caller has to look at the help field and cannot rely on the return
    // value to notice it.
    batch_options h;
    ASSERT_TRUE(parse({"--help"}, h, error));
    EXPECT_TRUE(h.help);
}

// One refused command line, used by two tests below. message_part is only a piece of the expected
// message, so the wording around it may change without breaking a row; name identifies the row in
// a failure report.
struct bad_case {
    const char* name;
    std::vector<std::string> args;
    const char* message_part;
};

// Each value outside its range, each malformed value and each unknown option is refused with
// a message that names the option.
TEST(batch_options, bad_arguments_are_refused_with_a_message) {
    // The numeric rows mostly sit one step outside a limit, such as 9 and 10001 for a range of 10
    // to 10000. For --band, 79 is 59 above 20 and still refused, so HIGH has a lower limit of its
    // own besides the gap rule; 200 with 249 has both ends in range but lies only 49 apart, one
    // short of the required 50. The tolerance 1e-40 is a well-formed number below the normal range
    // of a float, and its message must say out of range.
    const bad_case cases[] = {
        {"solutions_zero", {"--solutions", "0"}, "--solutions"},
        {"solutions_100", {"--solutions", "100"}, "1 to 99"},
        {"solutions_text", {"--solutions", "two"}, "whole number"},
        {"iterations_9", {"--iterations", "9"}, "10 to 10000"},
        {"iterations_10001", {"--iterations", "10001"}, "--iterations"},
        {"tolerance_zero", {"--tolerance", "0"}, "--tolerance"},
        {"tolerance_above_one", {"--tolerance", "1.5"}, "1e-10 to 1.0"},
        {"tolerance_text", {"--tolerance", "small"}, "--tolerance"},
        {"tolerance_tiny", {"--tolerance", "1e-40"}, "--tolerance 1e-40 is out of range"},
        {"termination_5", {"--termination", "5"}, "1 (within 1 mm), 10"},
        {"termination_0", {"--termination", "0"}, "--termination"},
        {"weights_101", {"--weights", "101"}, "0 to 100"},
        {"weights_negative", {"--weights", "-1"}, "--weights"},
        {"band_low_19", {"--band", "19", "300"}, "--band LOW"},
        {"band_low_201", {"--band", "201", "300"}, "--band LOW"},
        {"band_high_301", {"--band", "20", "301"}, "--band HIGH"},
        {"band_high_79", {"--band", "20", "79"}, "--band HIGH"},
        {"band_too_narrow", {"--band", "200", "249"}, "50 Hz above"},
        {"band_missing_high", {"--band", "20"}, "needs a value"},
        {"band_fraction", {"--band", "20.5", "300"}, "whole number"},
        {"config_missing_value", {"--config"}, "--config needs a value"},
        {"unknown", {"--fast"}, "unknown option \"--fast\""},
        {"evaluate_and_save", {"--evaluate", "1,1,1;2,2,1", "--save-config", "x.roi"}, "together"},
    };
    // Options and message are new for each row, so nothing left by one refusal can satisfy the
    // next. The checks are EXPECT, not ASSERT, so the remaining rows still run after a failure.
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}

// The limits themselves are accepted.
TEST(batch_options, range_limits_are_accepted) {
    batch_options o;
    std::string error;
    // The band 200 to 250 tests two limits at once: the highest LOW that is allowed and the
    // narrowest gap, exactly 50. It is the accepted neighbour of the refused 200 to 249 above.
    EXPECT_TRUE(parse(
        {"--solutions", "1", "--iterations", "10", "--tolerance", "1e-10", "--weights", "0", "--band", "200", "250"}, o,
        error))
        << error;
    // The other end of each range, with the widest band, 20 to 300. It is parsed into the same
    // object as the first call, so its values have to replace the earlier ones without a complaint
    // about repetition.
    EXPECT_TRUE(parse({"--solutions", "99", "--iterations", "10000", "--tolerance", "1.0", "--weights", "100", "--band",
                       "20", "300", "--termination", "1"},
                      o, error))
        << error;
    // termination_mode is an optional. The first call gives no --termination, so the 1 read here
    // comes from the second.
    EXPECT_EQ(*o.termination_mode, 1);
}

// One accepted --view command line with the screen number and picture size it must produce. Where
// args has no --size, width and height hold the default size.
struct view_case {
    const char* name;
    std::vector<std::string> args;
    int32_t view;
    int32_t width;
    int32_t height;
};

// --view takes the screens it can draw, with its picture's name and size; the size
// defaults to 1280x800 and its limits are accepted.
TEST(batch_options, view_options_are_read) {
    // The error_graph_pdf row puts --size and --output before --view. Since --size without a view
    // is refused, that dependency can only be judged once all arguments are read, not while --size
    // itself is handled. The same row shows that the X between the numbers may be a capital, and
    // D.PNG that the case of the suffix does not matter.
    const view_case cases[] = {
        {"startup_default_size", {"--view", "98", "--output", "s.png"}, 98, 1280, 800},
        {"data_view_sized", {"--view", "301", "--output", "d.png", "--size", "640x480"}, 301, 640, 480},
        {"error_graph_pdf", {"--size", "1024X768", "--output", "g.pdf", "--view", "307"}, 307, 1024, 768},
        {"upper_case_suffix", {"--view", "301", "--output", "D.PNG"}, 301, 1280, 800},
        {"room_view", {"--view", "302", "--output", "r.png"}, 302, 1280, 800},
        {"spectra_view", {"--view", "303", "--output", "s.pdf"}, 303, 1280, 800},
        {"grp_view", {"--view", "306", "--output", "g.png", "--evaluate", "1,1,1;2,2,1"}, 306, 1280, 800},
        {"configuration_report", {"--view", "304", "--output", "c.png", "--config", "a.roi"}, 304, 1280, 800},
        {"smallest", {"--view", "98", "--output", "s.png", "--size", "160x160"}, 98, 160, 160},
        {"largest", {"--view", "98", "--output", "s.pdf", "--size", "8192x8192"}, 98, 8192, 8192},
        {"with_evaluate", {"--view", "307", "--output", "e.png", "--evaluate", "1,1,1;2,2,1"}, 307, 1280, 800},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_options o;
        std::string error;
        // ASSERT ends the whole test at the first row that fails, because the lines below
        // dereference o.view, which must hold a value by then.
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        ASSERT_TRUE(o.view.has_value());
        EXPECT_EQ(*o.view, c.view);
        EXPECT_EQ(o.view_width, c.width);
        EXPECT_EQ(o.view_height, c.height);
        EXPECT_FALSE(o.output_path.empty());
    }

    // Without --view the size fields still hold the defaults, so only the optional view tells
    // whether a picture was asked for.
    batch_options none;
    std::string error;
    ASSERT_TRUE(parse({}, none, error)) << error;
    EXPECT_FALSE(none.view.has_value());
    EXPECT_EQ(none.view_width, default_view_width);
    EXPECT_EQ(none.view_height, default_view_height);
}

// Other screens, a missing or wrongly named picture, sizes outside the limits or badly written,
// and the combinations that make no sense are refused, each with a message saying why.
TEST(batch_options, bad_view_options_are_refused_with_a_message) {
    // Sizes are judged in two steps. Text that is not two whole numbers joined by x gets the
    // WIDTHxHEIGHT message; numbers outside 160 to 8192 get a message with the range, naming the
    // side at fault. So -640x480 passes the first step and fails the second. Screens 98 and 304
    // show no results and therefore refuse --evaluate, while 306 and 307 accept it in the test
    // above. Screen 305 has a message of its own instead of the general list of screens.
    const bad_case cases[] = {
        {"defining_screen",
         {"--view", "700", "--output", "r.png"},
         "--view 700 is not a screen tessaly-batch can draw: 98 (start-up screen), 301 (Data view), "
         "302 (Room view), 303 (Spectra view), 304 (configuration report), 306 (GRP view) or 307"},
        {"wizard_report",
         {"--view", "305", "--output", "w.png"},
         "--view 305: the wizard report exists only in the window session that ran the wizard"},
        {"number_beside_startup", {"--view", "99", "--output", "g.png"}, "--view 99 is not a screen"},
        {"view_text", {"--view", "data", "--output", "r.png"}, "whole number"},
        {"view_without_value", {"--view"}, "--view needs a value"},
        {"view_without_output", {"--view", "98"}, "--view needs --output"},
        {"output_without_view", {"--output", "s.png"}, "give --view too"},
        {"size_without_view", {"--size", "640x480"}, "give --view or --views-dir too"},
        {"jpeg", {"--view", "98", "--output", "s.jpg"}, "must end in .png"},
        {"no_suffix", {"--view", "98", "--output", "png"}, "must end in .png"},
        {"size_no_x", {"--view", "98", "--output", "s.png", "--size", "640"}, "WIDTHxHEIGHT"},
        {"size_fraction", {"--view", "98", "--output", "s.png", "--size", "640.5x480"}, "WIDTHxHEIGHT"},
        {"size_empty_height", {"--view", "98", "--output", "s.png", "--size", "640x"}, "WIDTHxHEIGHT"},
        {"width_small", {"--view", "98", "--output", "s.png", "--size", "159x480"}, "the width 159"},
        {"height_large", {"--view", "98", "--output", "s.png", "--size", "640x8193"}, "the height 8193"},
        {"width_negative", {"--view", "98", "--output", "s.png", "--size", "-640x480"}, "160 to 8192"},
        {"with_save_config", {"--view", "301", "--output", "d.png", "--save-config", "x.roi"}, "--save-config"},
        {"startup_with_evaluate", {"--view", "98", "--output", "s.png", "--evaluate", "1,1,1;2,2,1"}, "--evaluate"},
        {"configuration_report_with_evaluate",
         {"--view", "304", "--output", "c.png", "--evaluate", "1,1,1;2,2,1"},
         "--view 304 draws the configuration report, which shows no results"},
        {"configuration_report_with_save_config",
         {"--view", "304", "--output", "c.png", "--save-config", "x.roi"},
         "--save-config"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}

// The arrangement text: triples separated by ';', blanks allowed, the listener last.
TEST(batch_options, arrangement_text) {
    // parse_arrangement writes three floats per position, so two positions need room for six: the
    // loudspeaker in v[0] to v[2] and the listener in v[3] to v[5].
    float v[6] = {};
    std::string error;
    ASSERT_TRUE(parse_arrangement("1.2, 0.8,0.305; 3,2.1335,1.14", 2, v, error)) << error;
    const float expected[6] = {1.2f, 0.8f, 0.305f, 3.0f, 2.1335f, 1.14f};
    for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(v[j], expected[j]);

    // One triple where two are required. The error string is shared by the three refusals, but
    // each looks for different words, so an earlier message cannot pass for a later one.
    EXPECT_FALSE(parse_arrangement("1,2,3", 2, v, error));
    EXPECT_NE(error.find("needs 2 positions"), std::string::npos) << error;
    EXPECT_FALSE(parse_arrangement("1,2;3,2,1", 2, v, error));
    EXPECT_NE(error.find("loudspeaker 1"), std::string::npos) << error;
    // The last position is called the listener and those before it are numbered loudspeakers. With
    // a count of 2, the bad value x in the second triple is therefore reported for the listener.
    EXPECT_FALSE(parse_arrangement("1,2,3;3,x,1", 2, v, error));
    EXPECT_NE(error.find("the listener"), std::string::npos) << error;
}

// --help names every option and every exit status.
TEST(batch_options, usage_lists_every_option_and_exit_status) {
    const std::string usage = batch_usage();
    // An option is checked only if it is listed here, so a new option needs its own entry. The
    // last entry is not an option but a file name that the help text must mention.
    for (const char* option : {"--config",
                               "--data-dir",
                               "--results",
                               "--save-config",
                               "--evaluate",
                               "--json",
                               "--quiet",
                               "--help",
                               "--solutions",
                               "--confirm",
                               "--no-confirm",
                               "--repeatable",
                               "--no-repeatable",
                               "--extreme",
                               "--no-extreme",
                               "--frequency-based",
                               "--time-based",
                               "--iterations",
                               "--tolerance",
                               "--termination",
                               "--weights",
                               "--band",
                               "--view",
                               "--output",
                               "--size",
                               "--views-dir",
                               "--print",
                               "--print-views",
                               "--print-scheme",
                               "--print-font",
                               "--only-best",
                               "--page",
                               "--landscape",
                               "--log-frequency",
                               "--no-log-frequency",
                               "--classic-views",
                               "--no-classic-views",
                               "settings.ini"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The two blanks on each side match the column of exit statuses, so that a digit inside a
    // range or an example elsewhere in the text does not count. Changing the indentation of that
    // column breaks this check.
    for (const char* status : {"  0  ", "  2  ", "  3  ", "  4  ", "  5  "})
        EXPECT_NE(usage.find(status), std::string::npos) << status;
}

// Each run state the engine ends with has its exit status: a failed constraint, source check
// or error parameter 3, a stop (and any state that is none of these) 4.
TEST(batch_options, exit_status_of_each_run_state) {
    struct row {
        int32_t state;
        int status;
    };
    // run_running is the one state here that gives 0. The plain 7 is the row for a state outside
    // the named ones, which must end as a stop with 4 and not as success.
    const row rows[] = {{run_running, 0},
                        {run_stop_requested, 4},
                        {run_stereo_failed, 3},
                        {run_min_distance_failed, 3},
                        {run_source_outside_room, 3},
                        {run_source_on_listener, 3},
                        {run_error_not_finite, 3},
                        {7, 4}};
    for (const row& r : rows) EXPECT_EQ(exit_status_for_run_state(r.state), r.status) << r.state;
    // The searched text includes the line break and the five blanks after it, so rewrapping this
    // sentence of the help text means changing it here too.
    EXPECT_NE(batch_usage().find("error\n     parameter that is not a number"), std::string::npos);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// An arrangement's values read as the data files' do: text is not a number, a value too tiny
// for a float is a number out of range.
TEST(batch_options, arrangement_values_say_why_they_are_refused) {
    struct row {
        const char* text;
        const char* message_part;
    };
    // A float reaches to about 3.4e38, and its normal values go down to about 1.2e-38, so 1e40 is
    // too large and 1e-40 too small, though both are well-formed numbers. The messages must keep
    // them apart from the text x, quote the value as typed, and give both the position and its
    // role: position 2 of 2 is the listener.
    const row rows[] = {
        {"x,1,1;2,2,1", "\"x\" in position 1 (loudspeaker 1) is not a number"},
        {"1e-40,1,1;2,2,1", "\"1e-40\" in position 1 (loudspeaker 1) is out of range"},
        {"1,1,1;2,2,1e40", "\"1e40\" in position 2 (the listener) is out of range"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        float vector[max_vector] = {};
        std::string error;
        EXPECT_FALSE(parse_arrangement(r.text, 2, vector, error));
        EXPECT_NE(error.find(r.message_part), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tessaly
