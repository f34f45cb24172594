// Listening seats in the evaluation: each seat heard on its own, the error parameter the mean
// or the worst of the positions, the views' spectra the listener's, a source on a seat
// failing the evaluation, and nothing changed for a configuration without seats.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/source_failure.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;

constexpr float listener_at[3] = {3.3f, 1.7f, 1.14f};
constexpr float sofa[2][3] = {{0.0f, 0.6f, 0.0f}, {0.0f, -0.6f, 0.1f}};

// The default stereo pair (the dependent loudspeaker mirrors the independent one about the
// room, not about the listener, so the sources do not follow the listener) with a listener box
// of the whole room less a margin, so that each seat can also be evaluated as a listener.
struct seat_fixture {
    evaluation_engine t{10, 0, false};
    engine& e = *t.e;
    seat_fixture() {
        for (int c = 0; c < 3; ++c) {
            e.work.listener.minimum[c] = 0.5f;
            e.work.listener.maximum[c] = e.work.room_dimensions[c] - 0.5f;
        }
    }
    // Two seats, one each side of the listener.
    void seat_the_sofa() {
        e.work.seats.count = 2;
        std::copy(&sofa[0][0], &sofa[0][0] + 6, &e.work.seats.offset[0][0]);
    }
    float evaluate(const float listener[3]) {
        std::vector<float> v = {1.0f, 0.9f, 0.305f, listener[0], listener[1], listener[2]};
        float error = -1.0f;
        EXPECT_EQ(evaluate_arrangement(e, error, v.data(), 6), 0);
        return error;
    }
};

// Every bin of both spectra within the results' bands, equal bit for bit.
void expect_same_bins(const optimization_results& bands, const float (&got)[2][max_long_samples + 1],
                      const float (&expected)[2][max_long_samples + 1]) {
    for (int type = 0; type < 2; ++type)
        for (int k = bands.first_bin[type]; k <= bands.last_bin[type]; ++k)
            EXPECT_EQ(got[type][k], expected[type][k]) << type << " " << k;
}

// With two seats the error parameter is the mean, or with worst seat the maximum, of the
// listener's and each seat's single-position error parameter; each seat's own is kept.
TEST(seats, error_is_the_mean_or_the_worst_of_the_positions) {
    seat_fixture alone;
    float single[3];
    single[0] = alone.evaluate(listener_at);
    for (int j = 0; j < 2; ++j) {
        float at[3];
        for (int c = 0; c < 3; ++c) at[c] = listener_at[c] + sofa[j][c];
        single[j + 1] = alone.evaluate(at);
    }
    for (int32_t mode : {seats_mean, seats_worst}) {
        seat_fixture f;
        f.seat_the_sofa();
        f.e.work.seats.mode = mode;
        const float combined = f.evaluate(listener_at);
        const float expected = mode == seats_worst ? std::max({single[0], single[1], single[2]})
                                                   : (single[0] + single[1] + single[2]) / 3.0f;
        EXPECT_FLOAT_EQ(combined, expected) << "mode " << mode;
        EXPECT_FLOAT_EQ(f.e.seat_errors[0], single[1]);
        EXPECT_FLOAT_EQ(f.e.seat_errors[1], single[2]);
        EXPECT_FLOAT_EQ(f.t.shared.results.seat_errors[result_best][1], single[2]);
    }
}

// The spectra the views are given are the listener's own, whatever the seats hear.
TEST(seats, the_views_get_the_listeners_spectra) {
    seat_fixture alone;
    alone.evaluate(listener_at);
    seat_fixture f;
    f.seat_the_sofa();
    f.evaluate(listener_at);
    expect_same_bins(alone.t.shared.results, f.t.shared.results.spectra[result_current],
                     alone.t.shared.results.spectra[result_current]);
}

// Each seat's spectra of the best arrangement are kept beside its error: those of the seat's
// position heard alone.
TEST(seats, each_seats_best_spectra_are_kept) {
    seat_fixture alone;
    float at[3];
    for (int c = 0; c < 3; ++c) at[c] = listener_at[c] + sofa[1][c];
    alone.evaluate(at);
    seat_fixture f;
    f.seat_the_sofa();
    f.evaluate(listener_at);
    expect_same_bins(alone.t.shared.results, f.t.shared.results.seat_spectra[1],
                     alone.t.shared.results.spectra[result_current]);
}

// A loudspeaker within 1 mm of a seat fails the evaluation as a loudspeaker on the listener
// does, and the failure names the seat.
TEST(seats, a_source_on_a_seat_fails_naming_the_seat) {
    seat_fixture f;
    f.e.work.seats.count = 2;
    // Seat 2 lands on the independent loudspeaker at (1.0, 0.9, 0.305).
    const float to_speaker[3] = {1.0f - listener_at[0], 0.9f - listener_at[1], 0.305f - listener_at[2]};
    std::copy(&sofa[0][0], &sofa[0][0] + 3, &f.e.work.seats.offset[0][0]);
    std::copy(to_speaker, to_speaker + 3, &f.e.work.seats.offset[1][0]);
    std::vector<float> v = {1.0f, 0.9f, 0.305f, listener_at[0], listener_at[1], listener_at[2]};
    float error = -1.0f;
    EXPECT_EQ(evaluate_arrangement(f.e, error, v.data(), 6), run_source_on_listener);
    EXPECT_EQ(f.e.source_failure.seat, 2);
    room_configuration record = f.e.work;
    speaker_name_list names{};
    const std::string text = source_failure_text(record, names, f.e.source_failure);
    EXPECT_NE(text.find("Loudspeaker ILS1 is at seat 2"), std::string::npos) << text;
}

}  // namespace
}  // namespace tessaly
