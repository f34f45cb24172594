// The fast path of the evaluation (image responses built without the arrival list, the modal
// sum from tables prepared per run) held against the direct transcription of the formulas on
// real arrangements: random vectors in the default stereo pair, in a five-source layout and
// with two loudspeakers free in the room (either may be the nearer one), time-based at image
// order 10 and 20 and frequency-based.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "optimizer/engine_test_rooms.h"
#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;
using testing::set_box;

// The two paths add the same terms in a different order in single precision; the band levels
// agree to well under a thousandth of a dB on these arrangements. The bounds leave room for a
// differently vectorised build while still far below any level change a listener could hear.
constexpr float spectrum_tolerance_db = 0.01f;
constexpr float error_relative_tolerance = 1e-4f;
constexpr int vectors_per_case = 12;

// Two front loudspeakers (one mirrored), a centre-front loudspeaker, and a subwoofer with a
// second, phase-inverted driver 0.4 m above it.
void use_five_sources(room_configuration& c) {
    c.independent_count = 2;
    set_box(c.independent[1].minimum, c.independent[1].maximum, 0.3f, 1.5f, 0.3f, 3.9f, 0.2f, 0.4f);
    c.independent[1].level_db = 3.0f;
    c.dependent_count = 3;
    c.dependent[1].controlling_driver = 1;
    c.dependent[1].mode_flags = centre_front | displaced;
    c.dependent[1].displacement[2] = 0.8f;
    c.dependent[2].controlling_driver = 2;
    c.dependent[2].mode_flags = displaced | phase_inverted;
    c.dependent[2].displacement[2] = 0.4f;
    c.dependent[2].level_db = -20.0f;  // unused: flags set, the controlling level applies
    set_box(c.listener.minimum, c.listener.maximum, 2.438f, 4.2f, 1.2f, 3.0f, 1.0f, 1.3f);
}

// Two independent loudspeakers and the listener anywhere in the room, no constraints: the
// second loudspeaker is as often the nearer one as the first.
void use_two_free_loudspeakers(room_configuration& c) {
    c.dependent_count = 0;
    c.independent_count = 2;
    c.constraints.min_distance_enabled = 0;
    c.constraints.stereo_enabled = 0;
    const float* d = c.room_dimensions;
    for (int i = 0; i < 2; ++i)
        set_box(c.independent[i].minimum, c.independent[i].maximum, 0.05f, d[0] - 0.05f, 0.05f, d[1] - 0.05f, 0.05f,
                d[2] - 0.05f);
    set_box(c.listener.minimum, c.listener.maximum, 0.05f, d[0] - 0.05f, 0.05f, d[1] - 0.05f, 0.05f, d[2] - 0.05f);
}

struct path_case {
    const char* name;
    int time_based_order;
    int frequency_based;
    void (*layout)(room_configuration&);  // null: the default stereo pair
};

const path_case path_cases[] = {
    {"stereo_pair_time_based_order_10", 10, 0, nullptr},
    {"stereo_pair_time_based_order_20", 20, 0, nullptr},
    {"stereo_pair_frequency_based", 10, 1, nullptr},
    {"five_sources_time_based_order_10", 10, 0, use_five_sources},
    {"five_sources_time_based_order_20", 20, 0, use_five_sources},
    {"five_sources_frequency_based", 10, 1, use_five_sources},
    {"two_free_loudspeakers_time_based_order_10", 10, 0, use_two_free_loudspeakers},
    {"two_free_loudspeakers_frequency_based", 10, 1, use_two_free_loudspeakers},
};

// A vector drawn uniformly inside the working boxes.
std::vector<float> random_vector(const room_configuration& c, int32_t& seed) {
    std::vector<float> v(static_cast<std::size_t>(vector_length(c)));
    for (int i = 0; i < c.independent_count; ++i)
        for (int a = 0; a < 3; ++a) {
            const float lo = c.independent[i].minimum[a];
            const float hi = c.independent[i].maximum[a];
            v[3 * i + a] = lo + (hi - lo) * uniform_random(seed);
        }
    for (int a = 0; a < 3; ++a) {
        const float lo = c.listener.minimum[a];
        const float hi = c.listener.maximum[a];
        v[listener_element(c, a)] = lo + (hi - lo) * uniform_random(seed);
    }
    return v;
}

class fast_path : public ::testing::TestWithParam<path_case> {};

// The same vectors, settled with the same random numbers, give the same error parameter and
// the same published spectra on both paths, and the same reflection points and modal sources.
TEST_P(fast_path, agrees_with_direct_transcription) {
    const path_case& p = GetParam();
    evaluation_engine fast(p.time_based_order, p.frequency_based, false);
    evaluation_engine direct(p.time_based_order, p.frequency_based, true);
    if (p.layout != nullptr) {
        p.layout(fast.e->work);
        p.layout(direct.e->work);
        fast.start_run();
        direct.start_run();
    }
    ASSERT_TRUE(fast.prepare_ok);
    ASSERT_TRUE(direct.prepare_ok);
    const int n = vector_length(fast.e->work);
    const engine& ef = *fast.e;
    const engine& ed = *direct.e;

    int32_t draw = 20240917;
    int evaluated = 0;
    float worst_db = 0.0f;
    float worst_relative = 0.0f;
    for (int trial = 0; trial < vectors_per_case; ++trial) {
        std::vector<float> vf = random_vector(ef.work, draw);
        std::vector<float> vd = vf;
        float error_fast = 0.0f;
        float error_direct = 0.0f;
        const int code_fast = evaluate_arrangement(*fast.e, error_fast, vf.data(), n);
        const int code_direct = evaluate_arrangement(*direct.e, error_direct, vd.data(), n);
        ASSERT_EQ(code_fast, code_direct) << trial;
        ASSERT_EQ(vf, vd) << trial;
        if (code_fast != 0) continue;
        ++evaluated;

        const float relative = std::fabs(error_fast - error_direct) / std::fabs(error_direct);
        worst_relative = std::max(worst_relative, relative);
        EXPECT_LE(relative, error_relative_tolerance) << trial;

        const optimization_results& rf = fast.shared.results;
        const optimization_results& rd = direct.shared.results;
        for (int type = 0; type < 2; ++type)
            for (int k = ef.grid.first_bin[type]; k <= ef.grid.last_bin[type]; ++k) {
                const float d = std::fabs(rf.spectra[result_current][type][k] - rd.spectra[result_current][type][k]);
                worst_db = std::max(worst_db, d);
                EXPECT_LE(d, spectrum_tolerance_db) << "trial " << trial << " type " << type << " bin " << k;
            }

        const int sources = source_count(ef.work);
        for (int s = 0; s < sources; ++s)
            for (int pl = 0; pl < reflection_planes; ++pl)
                for (int w = 0; w < plane_walls; ++w)
                    EXPECT_EQ(ef.reflection_points[s][pl][w], ed.reflection_points[s][pl][w]);
        if (p.frequency_based) {
            ASSERT_EQ(ef.modal_sources.count, sources);
            ASSERT_EQ(ed.modal_sources.count, sources);
            for (int s = 0; s < sources; ++s)
                for (int a = 0; a < 3; ++a) EXPECT_EQ(ef.modal_sources.position[s][a], ed.modal_sources.position[s][a]);
        }
    }
    // Most random arrangements are valid ones; the comparison must not pass on none.
    EXPECT_GE(evaluated, vectors_per_case / 2);
    std::printf("    %d arrangements, worst differences %.6f dB and %.2e of the error\n", evaluated, worst_db,
                worst_relative);
}

INSTANTIATE_TEST_SUITE_P(arrangements, fast_path, ::testing::ValuesIn(path_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
