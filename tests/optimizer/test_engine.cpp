// Engine start-up from the start-up file, the per-run tables and their capacity checks, and
// the publication of the analysis bands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "optimizer/engine.h"
#include "optimizer/positions.h"
#include "runctl/in_process_locks.h"

namespace tessaly {
namespace {

// Order 10, absorption 0.1 on every wall, smoothing widths 1 and 3.
constexpr const char* startup_text =
    "Tessaly start-up data\n"
    "Image order of the time-based modal calculation\n"
    "10\n"
    "Wall absorption: x at 0 and at L, y at 0 and at W, z at 0 and at H\n"
    "0.1, 0.1\n"
    "0.1 0.1\n"
    "0.1, 0.1\n"
    "Smoothing widths, short and long term\n"
    "1, 3\n";

class startup_directory {
public:
    startup_directory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessaly-engine-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~startup_directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string write_startup_file(const std::string& text = startup_text) const {
        const std::string file = (path_ / "ls_room.ini").string();
        std::ofstream(file) << text;
        return file;
    }
    std::string missing_file() const { return (path_ / "ls_room.ini").string(); }

private:
    std::filesystem::path path_;
};

struct engine_under_test {
    in_process_locks locks;
    shared_run shared;
    std::unique_ptr<engine> e;
    engine_under_test() {
        shared.locks = &locks;
        e = std::make_unique<engine>(shared);
    }
};

// The default configuration's figures, as the start-up data lay them down.
struct expected_default_room {
    float room[3] = {5.791f, 4.267f, 3.048f};
    float listener_min[3] = {2.438f, 2.1335f, 1.140f};
    float listener_max[3] = {4.267f, 2.1335f, 1.140f};
    float speaker_min[3] = {0.914f, 0.610f, 0.305f};
    float speaker_max[3] = {1.829f, 1.219f, 0.305f};
};

// Default room, order 10, band 20 to 300 Hz.
struct expected_default_grid {
    int short_exponent = 6;  // M 64
    int long_exponent = 8;   // N 256
    int short_band[2] = {3, 20};
    int long_band[2] = {7, 77};
    int frequency_based_order = 2;
    int mode_limits[3] = {19, 14, 9};
    float short_bin_width_hz = 15.625f;
    float long_bin_width_hz = 3.90625f;
};

// After a successful start the working copy is the default stereo pair and the grid is that
// of the default room for 20 to 300 Hz; the record and the shared bands follow on the copy.
TEST(start_engine, sets_up_the_default_configuration_and_grid) {
    startup_directory dir;
    engine_under_test t;
    engine& e = *t.e;
    ASSERT_EQ(start_engine(e, dir.write_startup_file()), 0);

    const expected_default_room room;
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(e.work.room_dimensions[a], room.room[a]);
        EXPECT_EQ(e.work.listener.minimum[a], room.listener_min[a]);
        EXPECT_EQ(e.work.listener.maximum[a], room.listener_max[a]);
        EXPECT_EQ(e.work.independent[0].minimum[a], room.speaker_min[a]);
        EXPECT_EQ(e.work.independent[0].maximum[a], room.speaker_max[a]);
    }
    EXPECT_EQ(e.work.independent_count, 1);
    EXPECT_EQ(e.work.dependent_count, 1);
    EXPECT_EQ(e.work.dependent[0].controlling_driver, 1);
    EXPECT_EQ(e.work.dependent[0].mode_flags, mirror_y);
    EXPECT_EQ(e.settings.frequency_low, 20.0f);
    EXPECT_EQ(e.settings.frequency_high, 300.0f);

    const expected_default_grid grid;
    EXPECT_EQ(e.grid.short_exponent, grid.short_exponent);
    EXPECT_EQ(e.grid.long_exponent, grid.long_exponent);
    EXPECT_EQ(e.grid.first_bin[short_term], grid.short_band[0]);
    EXPECT_EQ(e.grid.last_bin[short_term], grid.short_band[1]);
    EXPECT_EQ(e.grid.first_bin[long_term], grid.long_band[0]);
    EXPECT_EQ(e.grid.last_bin[long_term], grid.long_band[1]);
    EXPECT_EQ(e.grid.image_order[0], grid.frequency_based_order);
    EXPECT_EQ(e.grid.image_order[1], 10);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(e.modal.mode_limit[a], grid.mode_limits[a]);

    room_configuration record{};
    copy_configuration_from_engine(e, record);
    EXPECT_EQ(record.room_dimensions[1], room.room[1]);
    EXPECT_EQ(record.constraints.stereo_ratio_max, 1.33f);
    const optimization_results& r = t.shared.results;
    EXPECT_EQ(r.first_bin[short_term], grid.short_band[0]);
    EXPECT_EQ(r.last_bin[short_term], grid.short_band[1]);
    EXPECT_EQ(r.first_bin[long_term], grid.long_band[0]);
    EXPECT_EQ(r.last_bin[long_term], grid.long_band[1]);
    EXPECT_EQ(r.bin_width[short_term], grid.short_bin_width_hz);
    EXPECT_EQ(r.bin_width[long_term], grid.long_bin_width_hz);
}

// Without the start-up file the engine reports -1 and sets up nothing after the read.
TEST(start_engine, missing_file_sets_nothing) {
    startup_directory dir;
    engine_under_test t;
    engine& e = *t.e;
    e.grid.long_exponent = -7;
    EXPECT_EQ(start_engine(e, dir.missing_file()), -1);
    EXPECT_EQ(e.work.room_dimensions[0], 0.0f);
    EXPECT_EQ(e.work.independent_count, 0);
    EXPECT_EQ(e.grid.long_exponent, -7);
    EXPECT_EQ(e.modal.V, 0.0f);
}

// Start-up data the grid cannot be laid down for (order 1000 in the default room needs
// 23,000 samples) still start the engine, with a grid inside the tables and no modal
// constants, and the run is refused with the reason.
TEST(start_engine, image_order_beyond_the_tables_starts_and_refuses_the_run) {
    startup_directory dir;
    engine_under_test t;
    engine& e = *t.e;
    std::string text = startup_text;
    text.replace(text.find("\n10\n"), 4, "\n1000\n");
    ASSERT_EQ(start_engine(e, dir.write_startup_file(text)), 0);
    EXPECT_EQ(e.constants.time_based_image_order, 1000);
    EXPECT_EQ(e.grid.long_exponent, max_long_exponent + 1);
    EXPECT_LE(e.grid.last_bin[long_term], max_long_samples);
    EXPECT_EQ(e.modal.V, 0.0f);
    EXPECT_EQ(prepare_run_tables(e), capacity_long_window_exceeded);
    EXPECT_STRNE(capacity_message(capacity_long_window_exceeded), "");
}

// A start-up file with a bad value says which line and value.
TEST(start_engine, bad_value_names_its_line) {
    startup_directory dir;
    engine_under_test t;
    std::string text = startup_text;
    text.replace(text.find("\n10\n"), 4, "\n-3\n");
    std::string problem;
    EXPECT_EQ(start_engine(*t.e, dir.write_startup_file(text), &problem), -1);
    EXPECT_NE(problem.find("line 3"), std::string::npos) << problem;
}

// The start-up file overrides only what it holds: every other built-in default is the one
// the engine had from construction, with nothing set again before the start.
TEST(start_engine, keeps_the_built_in_defaults_the_file_does_not_hold) {
    startup_directory dir;
    engine_under_test t;
    engine& e = *t.e;
    ASSERT_EQ(start_engine(e, dir.write_startup_file()), 0);
    run_settings settings{};
    constraint_settings constraints{};
    acoustic_constants constants{};
    set_builtin_defaults(settings, constraints, constants);
    EXPECT_EQ(e.settings, settings);
    EXPECT_EQ(e.work.constraints, constraints);
    EXPECT_EQ(e.constants.sampling_rate, constants.sampling_rate);
    EXPECT_EQ(e.constants.speed_of_sound, constants.speed_of_sound);
}

// The program's first record is the started engine's configuration, with the default pair's
// loudspeakers named by the reserved entries 1 and 2 and the bands published.
TEST(fill_start_record, record_from_the_engine_with_the_first_names) {
    startup_directory dir;
    engine_under_test t;
    engine& e = *t.e;
    ASSERT_EQ(start_engine(e, dir.write_startup_file()), 0);
    room_configuration record{};
    fill_start_record(e, record);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(record.room_dimensions[a], e.work.room_dimensions[a]);
    EXPECT_EQ(record.independent_count, 1);
    EXPECT_EQ(record.dependent_count, 1);
    EXPECT_EQ(record.constraints, e.work.constraints);
    EXPECT_EQ(record.independent[0].name_index, 1);
    EXPECT_EQ(record.dependent[0].name_index, 2);
    EXPECT_EQ(t.shared.results.last_bin[long_term], e.grid.last_bin[long_term]);
}

// A loaded file replaces the record, the run settings and the names, and reaches the working
// copy whole: its constraint settings too, which the record-to-engine copy leaves out.
TEST(apply_loaded_configuration, record_settings_names_and_constraints) {
    engine_under_test t;
    engine& e = *t.e;
    set_default_configuration(e.work);
    configuration_file_data data{};
    set_default_configuration(data.room);
    data.room.room_dimensions[0] = 7.5f;
    data.room.independent[0].name_index = 3;
    data.room.constraints = constraint_settings{1, 2.5f, 1, 0.8f, 1.2f};
    data.settings = e.settings;
    data.settings.solutions = 9;
    data.settings.frequency_high = 250.0f;
    set_speaker_name(data.names, 0, "Unnamed");
    set_speaker_name(data.names, 1, "Sofa left");
    data.names.speaker_name_count = 2;
    ASSERT_NE(e.work.constraints, data.room.constraints);

    room_configuration record{};
    speaker_name_list names{};
    apply_loaded_configuration(data, e, record, names);
    EXPECT_EQ(record, data.room);
    EXPECT_EQ(e.settings, data.settings);
    EXPECT_EQ(names, data.names);
    EXPECT_EQ(e.work.room_dimensions[0], 7.5f);
    EXPECT_EQ(e.work.constraints, data.room.constraints);
}

// Every table an evaluation writes is held at full capacity from construction on, except the
// direct transcription's arrival list, which waits for its first use.
TEST(engine, tables_at_full_capacity) {
    engine_under_test t;
    const engine& e = *t.e;
    EXPECT_EQ(e.long_re.size(), static_cast<std::size_t>(max_long_samples + 1));
    EXPECT_EQ(e.long_im.size(), static_cast<std::size_t>(max_long_samples + 1));
    EXPECT_EQ(e.short_re.size(), static_cast<std::size_t>(max_short_samples + 1));
    EXPECT_EQ(e.short_im.size(), static_cast<std::size_t>(max_short_samples + 1));
    EXPECT_EQ(e.modal_response.size(), static_cast<std::size_t>(max_long_samples + 1));
    EXPECT_FALSE(e.arrivals.allocated());
    EXPECT_TRUE(e.arrivals.time.empty());
    EXPECT_EQ(e.constants.sampling_rate, 1000.0f);
    EXPECT_EQ(e.constants.speed_of_sound, 340.0f);
}

// The acoustic view of the room carries the working copy's dimensions and the start-up
// absorption.
TEST(engine, acoustics_from_working_copy_and_constants) {
    engine_under_test t;
    engine& e = *t.e;
    e.work.room_dimensions[0] = 6.0f;
    e.work.room_dimensions[1] = 4.0f;
    e.work.room_dimensions[2] = 3.0f;
    e.constants.wall_absorption[1][1] = 0.4f;
    const room_acoustics a = e.acoustics();
    EXPECT_EQ(a.room_dimensions[1], 4.0f);
    EXPECT_EQ(a.wall_absorption[1][1], 0.4f);
    EXPECT_EQ(a.speed_of_sound, 340.0f);
}

// Starts an engine on the default configuration with the given start-up constants.
void set_up_default(engine& e, int time_based_order) {
    set_default_configuration(e.work);
    for (auto& axis : e.constants.wall_absorption) axis[0] = axis[1] = 0.1f;
    e.constants.time_based_image_order = time_based_order;
    e.constants.smoothing_width_short = 1;
    e.constants.smoothing_width_long = 3;
}

// Ten independent loudspeakers each with a mirrored partner: twenty sources.
void use_twenty_sources(room_configuration& c) {
    c.independent_count = max_loudspeakers;
    c.dependent_count = max_loudspeakers;
    for (int i = 0; i < max_loudspeakers; ++i) {
        c.independent[i] = c.independent[0];
        c.dependent[i] = c.dependent[0];
        c.dependent[i].controlling_driver = i + 1;
    }
}

struct capacity_case {
    const char* name;
    float room[3];
    int time_based_order;
    int frequency_based;
    bool twenty_sources;
    int expected;
};

const capacity_case capacity_cases[] = {
    {"default_room_order_10", {5.791f, 4.267f, 3.048f}, 10, 0, false, 0},
    {"default_room_order_20", {5.791f, 4.267f, 3.048f}, 20, 0, false, 0},
    {"default_room_frequency_based", {5.791f, 4.267f, 3.048f}, 10, 1, false, 0},
    // 121^3 arrivals per source, two sources.
    {"order_60_exceeds_the_arrivals", {5.791f, 4.267f, 3.048f}, 60, 0, false, capacity_arrivals_exceeded},
    // 26 diagonals of a 57 m diagonal need 4390 samples: N 8192.
    {"large_room_exceeds_the_long_window", {40.0f, 40.0f, 10.0f}, 25, 0, false, capacity_long_window_exceeded},
    // A 0.6 m cube gets frequency-based image order 20: 41^3 arrivals times 20 sources.
    {"small_room_frequency_based_exceeds_the_arrivals", {0.6f, 0.6f, 0.6f}, 1, 1, true, capacity_arrivals_exceeded},
    // The same room in time-based mode at order 10: 21^3 times 20 fits.
    {"small_room_time_based_fits", {0.6f, 0.6f, 0.6f}, 10, 0, true, 0},
    // 1,400,001^3 arrivals times 20 sources overflow a 64-bit count; the window (3566
    // samples) fits.
    {"millimetre_cube_order_700000_twenty_sources",
     {0.001f, 0.001f, 0.001f},
     700000,
     0,
     true,
     capacity_arrivals_exceeded},
    // 352 modes per axis up to 600 Hz: 44 million.
    {"cube_of_100_m_frequency_based_exceeds_the_modes", {100.0f, 100.0f, 100.0f}, 0, 1, false, capacity_modes_exceeded},
    // 2823 modes per axis, 2.2e10 in all: more than an int32 counts. The window, 4076
    // samples, fits.
    {"cube_of_800_m_frequency_based_exceeds_the_modes", {800.0f, 800.0f, 800.0f}, 0, 1, false, capacity_modes_exceeded},
    {"cube_of_800_m_time_based_fits", {800.0f, 800.0f, 800.0f}, 0, 0, false, 0},
    // The grid's refusals come through: a one-bin long-term band, and a window beyond an int32.
    {"small_cube_order_0", {0.6f, 0.6f, 0.6f}, 0, 0, false, grid_long_band_too_narrow},
    {"small_cube_order_0_frequency_based", {0.6f, 0.6f, 0.6f}, 0, 1, false, grid_long_band_too_narrow},
    {"room_of_1e8_m", {1.0e8f, 4.267f, 3.048f}, 10, 0, false, capacity_long_window_exceeded},
    {"order_int32_max", {5.791f, 4.267f, 3.048f}, 2147483647, 1, false, capacity_long_window_exceeded},
};

class run_capacity : public ::testing::TestWithParam<capacity_case> {};

// Rooms and start-up data whose arrivals or long window would not fit the tables are refused
// before anything is evaluated; the image order counted is that of the mode in use.
TEST_P(run_capacity, refuses_what_the_tables_cannot_hold) {
    const capacity_case& c = GetParam();
    engine_under_test t;
    engine& e = *t.e;
    set_up_default(e, c.time_based_order);
    for (int a = 0; a < 3; ++a) e.work.room_dimensions[a] = c.room[a];
    if (c.twenty_sources) use_twenty_sources(e.work);
    e.settings.frequency_based_modal = c.frequency_based;
    EXPECT_EQ(prepare_run_tables(e), c.expected);
    EXPECT_EQ(e.frequency_based, c.frequency_based);
    if (c.expected != 0) {
        EXPECT_STRNE(capacity_message(c.expected), "");
    }
}

INSTANTIATE_TEST_SUITE_P(cases, run_capacity, ::testing::ValuesIn(capacity_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The run tables follow the room: a changed room and order take effect at the next run.
TEST(prepare_run_tables, recomputes_the_grid_from_the_working_copy) {
    engine_under_test t;
    engine& e = *t.e;
    set_up_default(e, 20);
    ASSERT_EQ(prepare_run_tables(e), 0);
    EXPECT_EQ(e.grid.long_length(), 512);
    EXPECT_EQ(e.grid.first_bin[long_term], 12);
    EXPECT_EQ(e.grid.last_bin[long_term], 154);
}

}  // namespace
}  // namespace tessaly
