// The acoustic kernels' stated preconditions: in Debug and sanitizer builds a call that breaks
// one stops there and names it; in the optimised builds the check is gone and the kernels keep
// their old answer to such a call.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "acoustics/fft.h"
#include "acoustics/image_response_builder.h"
#include "acoustics_fixtures.h"
#include "config/precondition.h"

namespace tessaly {
namespace {

using testing::default_room_m;
using testing::make_constants;
using testing::make_room;

constexpr float dt = 0.001f;
constexpr int window = 64;

struct broken_precondition {
    const char* name;
    std::function<void()> call;
    const char* message;  // what the failure report names
};

// The response of one source at the given image order, through the portable kernel.
std::vector<float> response_at_order(int order) {
    const room_acoustics room = make_room(default_room_m, make_constants(0.3f, order));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 1.5f, 1.0f};
    std::vector<float> re(window + 1), im(window + 1);
    image_response_builder builder(image_kernel_variant::portable);
    builder.begin(room, order, dt, window, re.data(), im.data());
    builder.add_source(source, listener, 1, 0.0f);
    builder.finish(false);
    return re;
}

// A transform of 32 samples with a plan prepared for 16.
template <typename plan_type>
void transform_with_a_shorter_plan() {
    plan_type plan;
    plan.prepare(16);
    std::vector<float> re(33), im(33);
    if constexpr (std::is_same_v<plan_type, fft_plan>)
        fft(re.data(), im.data(), 32, plan);
    else
        real_fft(re.data(), im.data(), 32, plan);
}

// Each broken precondition aborts with a report that names it.
TEST(acoustic_preconditions, a_checked_build_stops_at_a_broken_one) {
    if (!preconditions_checked) GTEST_SKIP() << "preconditions are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const broken_precondition cases[] = {
        {"image_order_beyond_the_tables", [] { response_at_order(max_builder_image_order + 1); },
         "precondition failed: max_order"},
        {"window_beyond_the_tables",
         [] {
             std::vector<float> re(max_long_samples + 2), im(max_long_samples + 2);
             image_response_builder builder(image_kernel_variant::portable);
             builder.begin(make_room(default_room_m, make_constants(0.3f, 2)), 2, dt, max_long_samples + 1, re.data(),
                           im.data());
         },
         "precondition failed: n >= 0"},
        {"plan_beyond_its_tables", [] { fft_plan().prepare(2 * max_fft_length); },
         "precondition failed: n >= 1 && n <= max_fft_length"},
        {"plan_of_another_length", [] { transform_with_a_shorter_plan<fft_plan>(); },
         "precondition failed: n >= 1 && plan.length"},
        {"real_plan_of_another_length", [] { transform_with_a_shorter_plan<real_fft_plan>(); },
         "precondition failed: n >= 1 && plan.length"},
        {"empty_transform",
         [] {
             float re[2] = {}, im[2] = {};
             fft(re, im, 0);
         },
         "precondition failed: n >= 1"},
    };
    for (const broken_precondition& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.call(), c.message);
    }
}

// Without the checks the tables still bound the work: an image order beyond them is taken at
// the highest order they hold, a plan longer than them at their length.
TEST(acoustic_preconditions, an_optimised_build_keeps_its_clamps) {
    if (preconditions_checked) GTEST_SKIP() << "preconditions are checked in this build";
    EXPECT_EQ(response_at_order(max_builder_image_order + 1), response_at_order(max_builder_image_order));
    fft_plan plan;
    plan.prepare(2 * max_fft_length);
    EXPECT_EQ(plan.length(), max_fft_length);
}

// The condition is evaluated only where it is checked, so a check costs nothing in the
// optimised builds.
TEST(acoustic_preconditions, the_condition_is_evaluated_only_when_checked) {
    int evaluations = 0;
    TESSALY_PRECONDITION(++evaluations > 0);
    EXPECT_EQ(evaluations, preconditions_checked ? 1 : 0);
}

}  // namespace
}  // namespace tessaly
