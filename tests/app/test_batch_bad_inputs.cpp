// Rooms, limits and start-up data that the files accept but no run can be made on, through
// the built tessaly-batch: each ends with a message naming the cause and its exit status,
// before anything is evaluated, and leaves no results file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_process.h"
#include "config/configuration_file.h"

namespace tessaly {
namespace {

// ls_room.ini as shipped, with line 3, the time-based image order, replaced.
std::string startup_with_order(const std::string& shipped, const std::string& order) {
    std::vector<std::string> lines = lines_of(shipped);
    EXPECT_GE(lines.size(), 9u);
    lines.at(2) = order;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The room 0.6 m on every side, with the listener and the loudspeaker boxes inside it.
void small_cube(room_configuration& room) {
    const float listener[3] = {0.4f, 0.25f, 0.3f};
    for (int c = 0; c < 3; ++c) {
        room.room_dimensions[c] = 0.6f;
        room.listener.minimum[c] = room.listener.maximum[c] = listener[c];
        room.independent[0].minimum[c] = 0.1f;
        room.independent[0].maximum[c] = 0.2f;
        room.independent[0].constrain_to_listener[c] = constrain_none;
    }
}

constexpr const char* default_arrangement = "1.2,0.9,0.305;3.0,2.1335,1.14";
constexpr const char* small_cube_arrangement = "0.15,0.15,0.15;0.4,0.25,0.3";

const char* const one_bin_band = "fewer than 2 of its frequency bins lie in the optimisation band";
const char* const long_window = "need a long-term window of more than 4096 samples";
const char* const too_many_arrivals = "more than 1,000,000 image arrivals";
const char* const too_many_modes = "more than 16,777,216 modes up to 600 Hz";

struct bad_input_case {
    const char* name;
    const char* image_order;                        // line 3 of the data directory's ls_room.ini
    std::function<void(room_configuration&)> room;  // null: the default configuration
    const char* arrangement;                        // for --evaluate
    std::vector<std::string> options;
    int status;
    const char* message;  // a fragment of stderr
};

void PrintTo(const bad_input_case& c, std::ostream* os) { *os << c.name; }

const std::vector<bad_input_case>& bad_inputs() {
    static const std::vector<bad_input_case> cases{
        // Line 3 = 0 in a 0.6 m cube: a long window of 4 samples whose band holds bin 2 alone;
        // the error parameter would be 0 / 0 on every evaluation.
        {"small_cube_image_order_0", "0", small_cube, small_cube_arrangement, {}, 2, one_bin_band},
        {"small_cube_image_order_0_frequency_based",
         "0",
         small_cube,
         small_cube_arrangement,
         {"--frequency-based"},
         2,
         one_bin_band},
        // 11 room diagonals of 1e8 m are 3.2e9 samples, beyond an int32.
        {"room_of_1e8_m",
         "10",
         [](room_configuration& r) { r.room_dimensions[0] = 1.0e8f; },
         default_arrangement,
         {},
         2,
         long_window},
        // The squares of the dimensions overflow a float.
        {"room_of_1e20_m",
         "10",
         [](room_configuration& r) {
             for (float& d : r.room_dimensions) d = 1.0e20f;
         },
         default_arrangement,
         {},
         2,
         long_window},
        // 2823 modes per axis: 2.2e10 in all.
        {"cube_of_800_m_frequency_based",
         "0",
         [](room_configuration& r) {
             for (float& d : r.room_dimensions) d = 800.0f;
         },
         default_arrangement,
         {"--frequency-based"},
         2,
         too_many_modes},
        {"image_order_60", "60", nullptr, default_arrangement, {}, 2, too_many_arrivals},
        // Refused where the start-up file is read, naming the line; the grid refuses both
        // orders as well, should they ever reach it.
        {"image_order_1e8",
         "100000000",
         nullptr,
         default_arrangement,
         {},
         2,
         "ls_room.ini, line 3: the image order 100000000"},
        {"image_order_int32_max",
         "2147483647",
         nullptr,
         default_arrangement,
         {},
         2,
         "ls_room.ini, line 3: the image order 2147483647"},
        // Refused where the configuration file is read, naming the value.
        {"room_of_infinity",
         "10",
         [](room_configuration& r) { r.room_dimensions[1] = std::numeric_limits<float>::infinity(); },
         default_arrangement,
         {},
         2,
         "room.roi cannot be used: The room width is not a finite length"},
        {"listener_limit_minus_1e9_m",
         "10",
         [](room_configuration& r) { r.listener.minimum[0] = -1.0e9f; },
         default_arrangement,
         {},
         2,
         "room.roi cannot be used: Listener limits lie outside the room (x)"},
    };
    return cases;
}

// A data directory with its own ls_room.ini and, when the case has one, the configuration.
struct prepared_case {
    std::string data_dir;
    std::string config;
};

prepared_case prepare(const batch_dir& dir, const bad_input_case& c) {
    prepared_case p;
    p.data_dir = dir.path() + "/data";
    mkdir(p.data_dir.c_str(), 0700);
    write_file(p.data_dir + "/ls_room.ini", startup_with_order(file_text(dir.path() + "/ls_room.ini"), c.image_order));
    if (c.room) {
        const std::string base = dir.path() + "/base.roi";
        EXPECT_EQ(dir.run({"--save-config", base, "--quiet"}).status, 0);
        configuration_file_data data;
        EXPECT_EQ(load_configuration_file(base, data), load_result::ok);
        c.room(data.room);
        // Off, so that no constraint of the default pair stands in for the cause under test.
        data.room.constraints.stereo_enabled = 0;
        data.room.constraints.min_distance_enabled = 0;
        p.config = dir.path() + "/room.roi";
        EXPECT_TRUE(save_configuration_file(p.config, data));
    }
    return p;
}

std::vector<std::string> arguments(const prepared_case& p, const bad_input_case& c,
                                   const std::vector<std::string>& action) {
    std::vector<std::string> args{"--data-dir", p.data_dir, "--quiet"};
    if (!p.config.empty()) {
        args.push_back("--config");
        args.push_back(p.config);
    }
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), action.begin(), action.end());
    return args;
}

bool directory_empty(const std::string& path) { return std::filesystem::is_empty(std::filesystem::path(path)); }

class batch_bad_inputs : public ::testing::TestWithParam<bad_input_case> {};

// A run and an evaluation of each end with the case's status and message, print no result,
// and a run leaves no temporary results file.
TEST_P(batch_bad_inputs, end_with_their_message_and_status) {
    const bad_input_case& c = GetParam();
    batch_dir dir;
    const prepared_case p = prepare(dir, c);

    const outcome run = dir.run(arguments(p, c, {"--json"}));
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(directory_empty(dir.path() + "/tmp"));

    const outcome evaluated = dir.run(arguments(p, c, {"--evaluate", c.arrangement}));
    EXPECT_EQ(evaluated.status, c.status) << evaluated.err;
    EXPECT_NE(evaluated.err.find(c.message), std::string::npos) << evaluated.err;
    EXPECT_TRUE(evaluated.out.empty()) << evaluated.out;
}

INSTANTIATE_TEST_SUITE_P(cases, batch_bad_inputs, ::testing::ValuesIn(bad_inputs()),
                         [](const auto& row) { return std::string(row.param.name); });

// The narrowest long-term band that holds: the same 0.6 m cube at order 1 (8 samples, bins
// at 125 and 250 Hz) evaluates to a finite error with status 0.
TEST(batch_bad_inputs_edge, small_cube_image_order_1_evaluates) {
    batch_dir dir;
    bad_input_case c = bad_inputs().front();
    c.image_order = "1";
    const prepared_case p = prepare(dir, c);
    const outcome o = dir.run(arguments(p, c, {"--evaluate", c.arrangement}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("Error parameter: ", 0), 0u) << o.out;
    EXPECT_EQ(o.out.find("nan"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tessaly
