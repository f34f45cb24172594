// tessaly-batch --evaluate scores the arrangement typed: a point outside the room or its box
// is refused, and every move the constraints make is stated and marked, the same on every call.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_configuration.h"
#include "app/batch_json.h"
#include "app/batch_process.h"

namespace tessaly {
namespace {

// Loudspeaker 1 inside its box, but too close to the listener for the stereo ratio
// (1.8 m along the length over a spread of 2.667 m, below 0.88).
constexpr const char* moved_arrangement = "1.2,0.8,0.305;3.0,2.1335,1.14";
// Ratio 2.3 / 2.467 = 0.93 and 2.8 m apart: nothing to move.
constexpr const char* settled_arrangement = "1,0.9,0.305;3.3,2.1335,1.14";

struct refusal_case {
    const char* name;
    const char* arrangement;
    const char* message;
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

// The default boxes: ILS1 x 0.914 to 1.829, y 0.61 to 1.219, z 0.305; the listener x 2.438
// to 4.267, y 2.1335, z 1.14, in a room 5.791 x 4.267 x 3.048 m.
const refusal_case refusal_cases[] = {
    {"listener_beyond_the_right_wall", "1.2,0.9,0.305;3.0,5,1.14",
     "tessaly-batch: --evaluate: the listener: y = 5 m lies outside the room (y from 0 to 4.267 m)\n"},
    {"loudspeaker_below_the_floor", "1.2,0.9,-0.5;3.0,2.1335,1.14",
     "tessaly-batch: --evaluate: ILS1: z = -0.5 m lies outside the room (z from 0 to 3.048 m)\n"},
    {"loudspeaker_in_front_of_its_box", "0.1,0.9,0.305;3.0,2.1335,1.14",
     "tessaly-batch: --evaluate: ILS1: x = 0.1 m lies outside its box (x from 0.914 to 1.829 m)\n"},
    {"listener_above_its_box", "1.2,0.9,0.305;3.0,2.1335,1.2",
     "tessaly-batch: --evaluate: the listener: z = 1.2 m lies outside its box (z from 1.14 to 1.14 m)\n"},
    // Both wrong: the listener, whose coordinates tied limits read, is named first.
    {"listener_before_loudspeaker", "0.1,0.9,0.305;1.0,2.1335,1.14",
     "tessaly-batch: --evaluate: the listener: x = 1 m lies outside its box (x from 2.438 to 4.267 m)\n"},
};

class batch_evaluate_refusal : public ::testing::TestWithParam<refusal_case> {};

// A point outside the room or its box ends with status 2 and the one message naming the
// point, the axis and the interval; nothing is evaluated or printed.
TEST_P(batch_evaluate_refusal, names_the_point_the_axis_and_the_box) {
    const refusal_case& c = GetParam();
    batch_dir dir;
    for (const bool json : {false, true}) {
        std::vector<std::string> args{"--evaluate", c.arrangement};
        if (json) args.push_back("--json");
        const outcome o = dir.run(args);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.err, c.message);
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, batch_evaluate_refusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A coordinate tied to the listener's must be the listener's: the box says so.
TEST(batch_evaluate, tied_coordinate_is_refused_with_its_tie) {
    batch_dir dir;
    const std::string config = changed_configuration(dir, "tied.roi", [](configuration_file_data& d) {
        d.room.independent[0].constrain_to_listener[2] = constrain_both;
    });
    ASSERT_FALSE(config.empty());
    const outcome o = dir.run({"--config", config, "--evaluate", "1.2,0.9,0.305;3.0,2.1335,1.14"});
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_EQ(o.err,
              "tessaly-batch: --evaluate: ILS1: z = 0.305 m lies outside its box "
              "(z from 1.14 to 1.14 m, tied to the listener's z)\n");
    const outcome tied = dir.run({"--config", config, "--evaluate", "1.2,0.9,1.14;3.5,2.1335,1.14", "--json"});
    EXPECT_EQ(tied.status, 0) << tied.err;
}

// The stereo ratio moves loudspeaker 1 and the listener: the moves are stated on stderr point
// by point, "adjusted" is true and the vector is the settled one, which meets the ratio; three
// calls, seeded from the clock or not, give the same output.
TEST(batch_evaluate, constraint_moves_are_stated_and_repeatable) {
    batch_dir dir;
    const outcome first = dir.run({"--evaluate", moved_arrangement, "--json"});
    ASSERT_EQ(first.status, 0) << first.err;
    const json j = parse_json(first.out);
    EXPECT_TRUE(j["adjusted"].boolean());
    const json_array& v = j["vector"].array();
    ASSERT_EQ(v.size(), 6u);
    const double ratio = (v[3].number() - v[0].number()) / std::fabs(2.0 * v[1].number() - 4.267);
    EXPECT_GE(ratio, 0.88 - 1e-6);
    EXPECT_LE(ratio, 1.33 + 1e-6);

    const std::vector<std::string> err = lines_of(first.err);
    ASSERT_EQ(err.size(), 2u) << first.err;
    const std::string moved = "--evaluate: the minimum distance and stereo ratio constraints moved ";
    EXPECT_EQ(err[0].rfind(moved + "ILS1 from (1.2, 0.8, 0.305) m to (", 0), 0u) << err[0];
    EXPECT_EQ(err[1].rfind(moved + "the listener from (3, 2.1335, 1.14) m to (", 0), 0u) << err[1];

    // The seeding switches choose a search's starts, and an evaluation refuses them; each
    // call settles from the same seed.
    for (int call = 2; call <= 3; ++call) {
        const outcome again = dir.run({"--evaluate", moved_arrangement, "--json"});
        EXPECT_EQ(again.status, 0) << "call " << call;
        EXPECT_EQ(again.out, first.out) << "call " << call;
        EXPECT_EQ(again.err, first.err) << "call " << call;
    }
}

// An arrangement the constraints leave alone is evaluated as typed: "adjusted" is false, the
// vector is the one typed and nothing is said on stderr.
TEST(batch_evaluate, settled_arrangement_is_evaluated_as_typed) {
    batch_dir dir;
    const outcome o = dir.run({"--evaluate", settled_arrangement, "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    const json j = parse_json(o.out);
    EXPECT_FALSE(j["adjusted"].boolean());
    const float typed[6] = {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    ASSERT_EQ(j["vector"].array().size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(static_cast<float>(j["vector"].array()[k].number()), typed[k]) << k;
    EXPECT_EQ(texts_of(j["labels"]), (std::vector<std::string>{"ILS1", "DLS1"}));
    EXPECT_EQ(texts_of(j["names"]), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace tessaly
