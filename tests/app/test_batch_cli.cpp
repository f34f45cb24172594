// The built tessaly-batch, run as a user runs it: in a directory holding a copy of
// ls_room.ini, with its exit status, stdout, stderr and the results file it writes.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_json.h"
#include "app/batch_process.h"
#include "config/configuration_file.h"
#include "optimizer/default_results_header.h"

namespace tessaly {
namespace {

void expect_inside_room(const json& xyz, const char* what) {
    const double room[3] = {5.791, 4.267, 3.048};
    ASSERT_EQ(xyz.array().size(), 3u) << what;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(xyz.array()[c].number(), 0.0) << what << " axis " << c;
        EXPECT_LT(xyz.array()[c].number(), room[c]) << what << " axis " << c;
    }
}

// The default configuration with repeatable starts: exit 0, four solutions, best not above
// worst, everything inside the room, and a results file whose header is exact.
TEST(batch_cli, default_repeatable_run_as_json) {
    batch_dir dir;
    const outcome o = dir.run({"--repeatable", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["outcome"].text(), "Optimization has finished");
    EXPECT_EQ(j["run_state"].number(), 1);
    EXPECT_EQ(j["solutions_found"].number(), 4);
    EXPECT_GT(j["evaluations"].number(), 4 * 7);
    EXPECT_LE(j["best_error"].number(), j["worst_error"].number());
    EXPECT_GT(j["best_error"].number(), 0.0);
    EXPECT_TRUE(j.has("current_error"));
    expect_inside_room(j["listener"], "listener");
    ASSERT_EQ(j["loudspeakers"].array().size(), 2u);
    for (const json& s : j["loudspeakers"].array()) expect_inside_room(s, "loudspeaker");
    // The dependent loudspeaker mirrors the first across the width.
    EXPECT_NEAR(j["loudspeakers"].array()[1].array()[1].number(),
                4.267 - j["loudspeakers"].array()[0].array()[1].number(), 1e-5);
    // Without names.ini the loudspeakers have no names, only their labels.
    EXPECT_EQ(texts_of(j["labels"]), (std::vector<std::string>{"ILS1", "DLS1"}));
    EXPECT_EQ(texts_of(j["names"]), (std::vector<std::string>{"", ""}));

    const std::string results = j["results_file"].text();
    EXPECT_EQ(results.rfind(dir.path() + "/tmp/tsy", 0), 0u) << results;
    const std::vector<std::string> lines = lines_of(file_text(results));
    ASSERT_GT(lines.size(), testing::expected_default_header.size());
    const std::vector<std::string> header(lines.begin(), lines.begin() + 24);
    EXPECT_EQ(header, testing::expected_default_header);
    EXPECT_EQ(lines[24], "\"Solution number\",   1");

    // The same run again gives the same results file.
    const outcome again = dir.run({"--repeatable", "--json", "--quiet"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.err.empty()) << again.err;
    const json k = parse_json(again.out);
    EXPECT_EQ(file_text(k["results_file"].text()), file_text(results));
}

// Without --json the summary is the Data view as text, followed by the results path; a line
// per finished search goes to stderr when it is not a terminal.
TEST(batch_cli, human_summary_and_progress) {
    batch_dir dir;
    const std::string results = dir.path() + "/named.txt";
    const outcome o = dir.run({"--repeatable", "--iterations", "20", "--no-confirm", "--results", results});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_GE(out.size(), 10u) << o.out;
    EXPECT_EQ(out[0], "Optimization has finished");
    EXPECT_EQ(out[2], "Optimization data");
    EXPECT_EQ(out[3].rfind("Best value so far: ", 0), 0u);
    EXPECT_EQ(out[4].rfind("Worst value so far: ", 0), 0u);
    EXPECT_EQ(out[5].rfind("Last computed value: ", 0), 0u);
    EXPECT_EQ(out[6], "2 solutions found ");
    EXPECT_EQ(out[7], "Listener and Loudspeaker Coordinates for best solution so far: ");
    EXPECT_EQ(out[8].rfind("Listener position: (", 0), 0u);
    EXPECT_EQ(out[9].rfind("Independent loudspeaker 1: ( ", 0), 0u) << out[9];
    EXPECT_EQ(out[10].rfind("Dependent loudspeaker 1: ( ", 0), 0u) << out[10];
    EXPECT_EQ(out.back(), "Results file: " + results);
    EXPECT_NE(o.err.find("search 1 of 2"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("search 2 of 2"), std::string::npos) << o.err;
    EXPECT_EQ(lines_of(file_text(results))[0], "\"Optimization of loudspeaker position.\"");
}

// --evaluate prints the error, the settled vector, every source and both spectra of the band.
TEST(batch_cli, evaluate_one_arrangement) {
    batch_dir dir;
    const outcome o = dir.run({"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["run_state"].number(), 1);
    EXPECT_GT(j["error"].number(), 0.0);
    ASSERT_EQ(j["vector"].array().size(), 6u);
    ASSERT_EQ(j["sources"].array().size(), 2u);
    // The sources follow the vector as the constraints settled it.
    EXPECT_NEAR(j["sources"].array()[0].array()[1].number(), j["vector"].array()[1].number(), 1e-6);
    EXPECT_NEAR(j["sources"].array()[1].array()[1].number(), 4.267 - j["vector"].array()[1].number(), 1e-5);
    for (const char* type : {"short_term", "long_term"}) {
        const json_array& spectrum = j[type].array();
        ASSERT_GT(spectrum.size(), 2u) << type;
        double previous = -1;
        for (const json& bin : spectrum) {
            ASSERT_EQ(bin.array().size(), 2u);
            EXPECT_GT(bin.array()[0].number(), previous) << type;
            previous = bin.array()[0].number();
        }
        EXPECT_GE(spectrum.front().array()[0].number(), 0.0);
        EXPECT_LE(spectrum.back().array()[0].number(), 320.0) << type;
    }

    const outcome text = dir.run({"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("Error parameter: ", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("Source 2: "), std::string::npos);
    EXPECT_NE(text.out.find("Long-term spectrum"), std::string::npos);

    const outcome bad = dir.run({"--evaluate", "1.2,0.8,0.305"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--evaluate needs 2 positions"), std::string::npos) << bad.err;
}

// Bad arguments and unreadable input files end with status 2 and a message saying which.
TEST(batch_cli, bad_arguments_and_input_files) {
    batch_dir dir;
    const outcome range = dir.run({"--solutions", "0"});
    EXPECT_EQ(range.status, 2);
    EXPECT_NE(range.err.find("--solutions"), std::string::npos) << range.err;
    EXPECT_TRUE(range.out.empty());

    const outcome no_startup = dir.run({"--data-dir", dir.path() + "/tmp"});
    EXPECT_EQ(no_startup.status, 2);
    EXPECT_NE(no_startup.err.find("ls_room.ini"), std::string::npos) << no_startup.err;

    const outcome no_config = dir.run({"--config", dir.path() + "/missing.roi"});
    EXPECT_EQ(no_config.status, 2);
    EXPECT_NE(no_config.err.find("missing.roi"), std::string::npos) << no_config.err;

    write_file(dir.path() + "/short.roi", "not a configuration");
    const outcome bad_config = dir.run({"--config", dir.path() + "/short.roi"});
    EXPECT_EQ(bad_config.status, 2);
    EXPECT_NE(bad_config.err.find("short.roi"), std::string::npos) << bad_config.err;

    const outcome help = dir.run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
    EXPECT_NE(help.out.find("  5  the results file, the --output picture, a --views-dir picture, the --print\n"
                            "     file or stdout could not be made or written"),
              std::string::npos)
        << help.out;
}

// A results file that cannot be made ends with status 5 and names it; nothing is claimed.
TEST(batch_cli, unwritable_results_file) {
    batch_dir dir;
    const std::string path = dir.path() + "/no/such/dir/results.txt";
    const outcome o = dir.run({"--results", path, "--json"});
    EXPECT_EQ(o.status, 5);
    EXPECT_NE(o.err.find(path), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
}

// --save-config writes the effective configuration; loading it and saving again reproduces
// it byte for byte, and its run settings carry the overrides.
TEST(batch_cli, save_config_round_trip) {
    batch_dir dir;
    const std::string first = dir.path() + "/first.roi";
    const std::string second = dir.path() + "/second.roi";
    ASSERT_EQ(dir.run({"--solutions", "3", "--weights", "30", "--frequency-based", "--save-config", first}).status, 0);
    ASSERT_EQ(dir.run({"--config", first, "--save-config", second}).status, 0);
    const std::string bytes = file_text(first);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(configuration_file_size));
    EXPECT_EQ(bytes, file_text(second));

    configuration_file_data data;
    ASSERT_EQ(load_configuration_file(first, data), load_result::ok);
    EXPECT_EQ(data.settings.solutions, 3);
    EXPECT_EQ(data.settings.weight_short_term, 30);
    EXPECT_EQ(data.settings.weight_long_term, 70);
    EXPECT_EQ(data.settings.frequency_based_modal, 1);
    EXPECT_EQ(data.settings.max_iterations, 500);
    EXPECT_EQ(data.room.independent[0].name_index, 1);
    EXPECT_EQ(data.room.dependent[0].name_index, 2);
    EXPECT_FLOAT_EQ(data.room.room_dimensions[0], 5.791f);
}

// A configuration whose stereo ratio no arrangement meets ends with status 3 and the two
// end-of-run texts on stderr.
TEST(batch_cli, constraint_failure_exit_status) {
    batch_dir dir;
    const std::string base = dir.path() + "/base.roi";
    ASSERT_EQ(dir.run({"--save-config", base}).status, 0);
    configuration_file_data data;
    ASSERT_EQ(load_configuration_file(base, data), load_result::ok);
    data.room.constraints.stereo_ratio_min = 4.9f;
    data.room.constraints.stereo_ratio_max = 5.0f;
    const std::string impossible = dir.path() + "/impossible.roi";
    ASSERT_TRUE(save_configuration_file(impossible, data));
    const outcome o = dir.run({"--config", impossible, "--repeatable", "--json"});
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_NE(o.err.find("The optimization routine has failed to find any suitable starting points"), std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("The optimisation routine could not comply with stereo angular constraints"),
              std::string::npos)
        << o.err;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["run_state"].number(), -2);
    EXPECT_EQ(j["solutions_found"].number(), 0);
}

// A long run started in `dir`, writing `results`; returns once the run has written its first
// solution record, so that a signal falls inside a run rather than before it.
pid_t start_long_run(const batch_dir& dir, const std::string& results, const char* output_option) {
    const pid_t pid = dir.start(
        {"--solutions", "99", "--iterations", "10000", "--termination", "1", "--results", results, output_option});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (file_text(results).find("\"Solution number\"") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return pid;
}

struct stop_signal {
    const char* name;
    int number;
};

void PrintTo(const stop_signal& s, std::ostream* os) { *os << s.name; }

class stop_by_signal : public ::testing::TestWithParam<stop_signal> {};

// Ctrl+C, a kill with SIGTERM and a closed terminal's SIGHUP each stop the run as the Stop
// command does: status 4, the interrupted search recorded as terminated and the results file
// complete up to it.
TEST_P(stop_by_signal, signal_stops_the_run) {
    batch_dir dir;
    const std::string results = dir.path() + "/interrupted.txt";
    const pid_t pid = start_long_run(dir, results, "--json");
    kill(pid, GetParam().number);
    const outcome o = dir.finish(pid);
    ASSERT_EQ(o.status, 4) << o.err;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["outcome"].text(), "Optimization was terminated by user");
    EXPECT_EQ(j["run_state"].number(), -1);
    EXPECT_LT(j["solutions_found"].number(), 198);
    const std::vector<std::string> lines = lines_of(file_text(results));
    int terminated = 0;
    for (const std::string& l : lines) terminated += l == "\"Optimization terminated by user\"";
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(lines.back().find(','), 5u) << "the file ends inside a spectrum line: " << lines.back();
}

// A signal the program was started with ignored (a background job's Ctrl+C) stays ignored:
// a SIGINT then a SIGTERM make the SIGTERM the first stop, status 4, not the second stop
// that ends the program at once.
TEST(batch_cli, signal_ignored_at_start_stays_ignored) {
    batch_dir dir;
    dir.ignore_in_program(SIGINT);
    const pid_t pid = start_long_run(dir, dir.path() + "/kept.txt", "--quiet");
    kill(pid, SIGINT);
    kill(pid, SIGTERM);
    const outcome o = dir.finish(pid);
    EXPECT_EQ(o.status, 4) << o.err;
}

INSTANTIATE_TEST_SUITE_P(batch_cli, stop_by_signal,
                         ::testing::Values(stop_signal{"sigint", SIGINT}, stop_signal{"sigterm", SIGTERM},
                                           stop_signal{"sighup", SIGHUP}),
                         [](const ::testing::TestParamInfo<stop_signal>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
