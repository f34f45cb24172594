// A run in which no evaluation succeeded, through the built tessaly-batch: the summary and the
// JSON say that nothing was found instead of showing the run-start values, and the failed
// source check names the source and the boundary below the end-of-run message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_configuration.h"
#include "app/batch_json.h"
#include "app/batch_process.h"

namespace tessaly {
namespace {

const char* const too_close =
    "Optimization progress : Please check configuration: "
    "A dependent loudspeaker moved too close to the listener or a room boundary";

// A configuration no run can score anything in, its loudspeakers named.
std::string dependent_above_the_ceiling(const batch_dir& dir) {
    return changed_configuration(dir, "ceiling.roi", [](configuration_file_data& d) {
        dependent_above_the_ceiling(d);
        set_speaker_name(d.names, 1, "Left main");
        set_speaker_name(d.names, 2, "Sub \"low\"");
        d.names.speaker_name_count = 3;
    });
}

// The summary says "No solution found so far" under its title, with no value or coordinate;
// stderr gives the end-of-run message and, on the next line, the source and the ceiling.
TEST(batch_failed_run, summary_says_no_solution_and_names_the_source) {
    batch_dir dir;
    const std::string config = dependent_above_the_ceiling(dir);
    ASSERT_FALSE(config.empty());
    const outcome o = dir.run({"--config", config, "--repeatable", "--quiet"});
    EXPECT_EQ(o.status, 3) << o.err;
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_GE(out.size(), 4u) << o.out;
    EXPECT_EQ(out[0], "A dependent loudspeaker moved too close to the listener or a room boundary");
    EXPECT_EQ(out[2], "Optimization data");
    EXPECT_EQ(out[3], "No solution found so far");
    EXPECT_EQ(o.out.find("9999"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("value so far"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("position"), std::string::npos) << o.out;

    const std::vector<std::string> err = lines_of(o.err);
    ASSERT_EQ(err.size(), 2u) << o.err;
    EXPECT_EQ(err[0], too_close);
    EXPECT_EQ(err[1].rfind("DLS1 (Sub \"low\") at (", 0), 0u) << err[1];
    EXPECT_NE(err[1].find(") m is outside the room, beyond the ceiling (z = 3.048 m)"), std::string::npos) << err[1];
}

// The JSON has null for the three errors, the listener and each loudspeaker, and still labels
// and names every source.
TEST(batch_failed_run, json_has_nulls_labels_and_names) {
    batch_dir dir;
    const std::string config = dependent_above_the_ceiling(dir);
    ASSERT_FALSE(config.empty());
    const outcome o = dir.run({"--config", config, "--repeatable", "--quiet", "--json"});
    EXPECT_EQ(o.status, 3) << o.err;
    const json j = parse_json(o.out);
    EXPECT_EQ(j["run_state"].number(), -4);
    for (const char* key : {"best_error", "worst_error", "current_error", "listener"})
        EXPECT_TRUE(j[key].is_null()) << key;
    ASSERT_EQ(j["loudspeakers"].array().size(), 2u);
    for (const json& position : j["loudspeakers"].array()) EXPECT_TRUE(position.is_null());
    EXPECT_EQ(texts_of(j["labels"]), (std::vector<std::string>{"ILS1", "DLS1"}));
    EXPECT_EQ(texts_of(j["names"]), (std::vector<std::string>{"Left main", "Sub \"low\""}));
}

// An evaluation of the same configuration ends with status 3 and the same two lines, the
// second giving the dependent loudspeaker's position.
TEST(batch_failed_run, evaluation_names_the_source) {
    batch_dir dir;
    const std::string config = dependent_above_the_ceiling(dir);
    ASSERT_FALSE(config.empty());
    const outcome o = dir.run({"--config", config, "--evaluate", "1.2,0.9,0.305;3,2.1335,1.14"});
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(o.err, std::string(too_close) +
                         "\nDLS1 (Sub \"low\") at (1.2, 0.9, 3.305) m is outside the room, beyond the ceiling "
                         "(z = 3.048 m)\n");
    EXPECT_EQ(o.out.rfind("Not evaluated: run state -4", 0), 0u) << o.out;
}

}  // namespace
}  // namespace tessaly
