// tessaly-batch --sensitivity: the table after a run or an evaluation, its JSON member, the
// rows checked against --evaluate of the perturbed arrangements, and nothing else changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_configuration.h"
#include "app/batch_json.h"
#include "app/batch_process.h"

namespace tessaly {
namespace {

// Ratio 2.3 / 2.467 = 0.93 and 2.8 m apart: the constraints leave it as it is.
constexpr const char* settled_arrangement = "1,0.9,0.305;3.3,2.1335,1.14";

// A run kept short: two solutions from the fixed seed.
const std::vector<std::string> short_run = {"--repeatable", "--solutions", "2", "--quiet"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// "x,y,z;lx,ly,lz" of a vector of the stereo pair, each float written so that it reads back
// to itself.
std::string arrangement_text(const std::vector<float>& v) {
    std::string text;
    char buffer[32];
    for (std::size_t j = 0; j < v.size(); ++j) {
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v[j]));
        text += buffer;
        if (j + 1 < v.size()) text += j % 3 == 2 ? ";" : ",";
    }
    return text;
}

float evaluated_error(const batch_dir& dir, const std::vector<float>& v) {
    const outcome o = dir.run({"--evaluate", arrangement_text(v), "--json", "--quiet"});
    EXPECT_EQ(o.status, 0) << o.err;
    return static_cast<float>(parse_json(o.out)["error"].number());
}

std::vector<std::string> keys_of(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : std::get<json_object>(object.v)) keys.push_back(key);
    return keys;
}

// With --evaluate the rows are those of the default boxes (ILS1 along x and y, the listener
// along x, each with its "any" rows), each member as stated; an axis row is the worse of
// --evaluate of the two perturbed arrangements, and the change is from the evaluation's error.
TEST(batch_sensitivity, evaluate_rows_agree_with_evaluate_of_the_perturbed_arrangements) {
    batch_dir dir;
    const outcome o = dir.run({"--evaluate", settled_arrangement, "--json", "--sensitivity"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = parse_json(o.out);
    const float optimum = static_cast<float>(j["error"].number());
    const json_array& rows = j["sensitivity"].array();
    const std::vector<std::string> expected_order = {"ILS1 x", "ILS1 y", "ILS1 any", "listener x", "listener any"};
    ASSERT_EQ(rows.size(), 3 * expected_order.size());
    const double radii[3] = {0.05, 0.10, 0.20};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const json& row = rows[k];
        EXPECT_EQ(keys_of(row),
                  (std::vector<std::string>{"adjusted", "axis", "change_percent", "element", "error", "radius"}));
        EXPECT_EQ(row["element"].text() + " " + row["axis"].text(), expected_order[k / 3]);
        EXPECT_FLOAT_EQ(static_cast<float>(row["radius"].number()), static_cast<float>(radii[k % 3]));
        const float error = static_cast<float>(row["error"].number());
        EXPECT_FLOAT_EQ(static_cast<float>(row["change_percent"].number()), 100.0f * (error - optimum) / optimum);
    }

    std::vector<float> settled;
    for (const json& x : j["vector"].array()) settled.push_back(static_cast<float>(x.number()));
    ASSERT_EQ(settled.size(), 6u);
    // ILS1 along y by 0.05 m, and the listener along x by 0.10 m.
    const struct {
        std::size_t row;
        std::size_t coordinate;
        float radius;
    } checked[] = {{3, 1, 0.05f}, {10, 3, 0.10f}};
    for (const auto& c : checked) {
        ASSERT_FALSE(rows[c.row]["adjusted"].boolean());
        std::vector<float> plus = settled;
        std::vector<float> minus = settled;
        plus[c.coordinate] += c.radius;
        minus[c.coordinate] -= c.radius;
        EXPECT_EQ(static_cast<float>(rows[c.row]["error"].number()),
                  std::max(evaluated_error(dir, plus), evaluated_error(dir, minus)))
            << "row " << c.row;
    }
}

// After a run the table comes last: the text is the run's own text followed by it, and the
// JSON is the run's own object with "sensitivity" as one more member.
TEST(batch_sensitivity, run_output_is_the_usual_output_and_the_table) {
    batch_dir dir;
    const std::string results = dir.path() + "/results.txt";
    const outcome plain = dir.run(with(short_run, {"--results", results}));
    const outcome table = dir.run(with(short_run, {"--results", results, "--sensitivity"}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_GT(table.out.size(), plain.out.size());
    EXPECT_EQ(table.out.substr(0, plain.out.size()), plain.out);
    const std::vector<std::string> added = lines_of(table.out.substr(plain.out.size()));
    ASSERT_EQ(added.size(), 18u) << table.out;
    EXPECT_EQ(added[0], "");
    EXPECT_EQ(added[1].rfind("Sensitivity (error parameter ", 0), 0u) << added[1];
    EXPECT_EQ(added[3].substr(0, 26), "ILS1      x           0.05") << added[3];
    EXPECT_EQ(added[17].substr(0, 26), "listener  any         0.20") << added[17];

    const outcome plain_json = dir.run(with(short_run, {"--results", results, "--json"}));
    const outcome table_json = dir.run(with(short_run, {"--results", results, "--json", "--sensitivity"}));
    ASSERT_EQ(table_json.status, 0) << table_json.err;
    const json a = parse_json(plain_json.out);
    const json b = parse_json(table_json.out);
    std::vector<std::string> keys = keys_of(a);
    keys.push_back("sensitivity");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys_of(b), keys);
    EXPECT_EQ(b["sensitivity"].array().size(), 15u);
    const std::string::size_type member = table_json.out.find(",\"sensitivity\":");
    ASSERT_NE(member, std::string::npos);
    EXPECT_EQ(table_json.out.substr(0, member) + "}\n", plain_json.out);
}

// A run that found nothing has no table: null in the JSON, one line in the text.
TEST(batch_sensitivity, failed_run_says_there_is_no_result) {
    batch_dir dir;
    const std::string config = changed_configuration(dir, "ceiling.roi", dependent_above_the_ceiling);
    ASSERT_FALSE(config.empty());
    const outcome json_out = dir.run(with(short_run, {"--config", config, "--json", "--sensitivity"}));
    EXPECT_EQ(json_out.status, 3) << json_out.err;
    EXPECT_TRUE(parse_json(json_out.out)["sensitivity"].is_null()) << json_out.out;
    const outcome text = dir.run(with(short_run, {"--config", config, "--sensitivity"}));
    EXPECT_EQ(text.status, 3) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Sensitivity: there is no result to move the elements from");
    // An evaluation that fails has none either.
    const outcome evaluated =
        dir.run({"--config", config, "--evaluate", settled_arrangement, "--json", "--sensitivity"});
    EXPECT_EQ(evaluated.status, 3) << evaluated.err;
    EXPECT_TRUE(parse_json(evaluated.out)["sensitivity"].is_null()) << evaluated.out;
}

// A row whose perturbed arrangement cannot be scored has null for its error and its change
// and says why: DLS1 3.2 m across from ILS1 leaves the room when ILS1 moves 10 cm towards it.
TEST(batch_sensitivity, row_that_cannot_be_scored_says_why) {
    batch_dir dir;
    const std::string config = changed_configuration(dir, "across.roi", [](configuration_file_data& d) {
        d.room.dependent[0].mode_flags = displaced;
        for (float& v : d.room.dependent[0].displacement) v = 0.0f;
        d.room.dependent[0].displacement[1] = 3.2f;
        d.room.constraints.stereo_enabled = 0;
        d.room.constraints.min_distance_enabled = 0;
    });
    ASSERT_FALSE(config.empty());
    const outcome o =
        dir.run({"--config", config, "--evaluate", "1.2,1,0.305;3.3,2.1335,1.14", "--json", "--sensitivity"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = parse_json(o.out);
    const json_array& rows = j["sensitivity"].array();
    ASSERT_EQ(rows.size(), 15u);
    const json& y_far = rows[4];  // ILS1 y, 0.10 m
    EXPECT_EQ(y_far["axis"].text(), "y");
    EXPECT_TRUE(y_far["error"].is_null());
    EXPECT_TRUE(y_far["change_percent"].is_null());
    EXPECT_EQ(y_far["failure"].text(), "a source is within 1 mm of a room boundary");
    EXPECT_FALSE(rows[3]["error"].is_null());

    const outcome text = dir.run({"--config", config, "--evaluate", "1.2,1,0.305;3.3,2.1335,1.14", "--sensitivity"});
    EXPECT_NE(text.out.find("ILS1      y           0.10 not scored: a source is within 1 mm of a room boundary\n"),
              std::string::npos)
        << text.out;
}

// --sensitivity needs a result to move from: a saved configuration and the screens drawn
// without a run refuse it, naming what they do instead.
TEST(batch_sensitivity, refused_where_nothing_is_scored) {
    batch_dir dir;
    const outcome saved = dir.run({"--save-config", dir.path() + "/saved.roi", "--sensitivity"});
    EXPECT_EQ(saved.status, 2);
    EXPECT_EQ(saved.err,
              "tessaly-batch: --sensitivity has no effect with --save-config, which saves the configuration and "
              "runs nothing: leave it out\n");
    const outcome screen = dir.run({"--view", "98", "--output", dir.path() + "/start.png", "--sensitivity"});
    EXPECT_EQ(screen.status, 2);
    EXPECT_EQ(screen.err,
              "tessaly-batch: --sensitivity has no effect with --view 98, which draws the start-up screen and runs "
              "nothing: leave it out\n");
}

}  // namespace
}  // namespace tessaly
