/*
 * Turns keys and pointer drags into a coordinate vector, asks a worker to score it, and composes
 * what the views draw. A move edits vector_ and ends in moved, which files a request and composes
 * at once, so the marker follows without waiting for the score. The worker's callback only asks
 * for a repaint; refresh takes the outcome on the window's thread, puts vector_ back after a
 * failure and composes again. latest_request_ tells a current outcome from an overtaken one. Until
 * begin succeeds evaluator_ is null, and moves, keep and refresh do nothing.
 */
#include "shell/placing_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "optimizer/positions.h"
#include "platform/menu_types.h"

namespace tessaly {

namespace {

// A press this many pixels beyond a marker's half-size still takes it.
constexpr int press_tolerance_px = 3;

// Reflection points are not part of the copy, so a caller that needs them copies them itself. Both
// sides may be the same object, but then the slots must differ, because memcpy does not allow
// overlap.
void copy_slot(optimization_results& to, int to_slot, const optimization_results& from, int from_slot) {
    to.errors[to_slot] = from.errors[from_slot];
    std::memcpy(to.positions[to_slot], from.positions[from_slot], sizeof to.positions[to_slot]);
    std::memcpy(to.spectra[to_slot], from.spectra[from_slot], sizeof to.spectra[to_slot]);
}

// The key's axis and direction: Up is +y, Page Up +z. false for a key that moves nothing.
bool key_move(int key, int& axis, int& direction) {
    struct row {
        int key, axis, direction;
    };
    static const row rows[] = {
        {virtual_key::left, 0, -1}, {virtual_key::right, 0, 1},      {virtual_key::down, 1, -1},
        {virtual_key::up, 1, 1},    {virtual_key::page_down, 2, -1}, {virtual_key::page_up, 2, 1},
    };
    for (const row& r : rows) {
        if (r.key != key) continue;
        axis = r.axis;
        direction = r.direction;
        return true;
    }
    return false;
}

}  // namespace

placing_session::placing_session(program_state& state, main_window_host& window)
    : state_(state), window_(window), placed_(std::make_unique<placing_outcome>()), kept_(nullptr) {}

placing_session::~placing_session() = default;

int placing_session::begin(const float* best) {
    work_ = state_.eng().work;
    // The callback runs on the worker, so it captures the window host and not the session, whose
    // members have no lock.
    evaluator_ = std::make_unique<placing_evaluator>([&window = window_] { window.request_repaint(); });
    const int code = evaluator_->prepare(state_.eng(), state_.record, state_.names());
    if (code < 0) {
        evaluator_.reset();
        return code;
    }
    const int n = vector_length(work_);
    // Clears the whole array first, because only the first n entries are filled from best while
    // restart copies all max_vector of them.
    std::fill(start_, start_ + max_vector, 0.0f);
    if (best != nullptr) {
        std::copy(best, best + n, start_);
        run_best_ = std::make_unique<optimization_results>(state_.shared.results);
    } else {
        placing_start_arrangement(work_, start_);
        run_best_.reset();
    }
    // Dropped before restart, which composes at once and would otherwise show scores from an
    // earlier session.
    placed_scored_ = false;
    kept_.reset();
    selected_ = 0;
    restart();
    // A start arrangement that fails to evaluate still gives 0 here; its message reaches the views
    // through failure_.
    wait_until_evaluated();
    return 0;
}

void placing_session::end() {
    // Goes first, since active() tests this pointer. placed_ stays allocated, and clearing
    // placed_scored_ is what keeps its old contents from being used.
    evaluator_.reset();
    run_best_.reset();
    kept_.reset();
    placed_scored_ = false;
    dragged_frame_ = -1;
    projections_ = room_projections{};
    state_.placing = placing_view{};
}

bool placing_session::key(int key, bool shift) {
    if (!active()) return false;
    const int count = placing_element_count(work_);
    if (key == virtual_key::tab) {
        // Stepping back adds count - 1 so that the remainder never sees a negative number: with 4
        // elements, Shift+Tab on 0 gives (0 + 3) % 4 = 3.
        selected_ = (selected_ + (shift ? count - 1 : 1)) % count;
        return true;
    }
    if (key == virtual_key::escape) {
        restart();
        return true;
    }
    int axis = 0;
    int direction = 0;
    if (!key_move(key, axis, direction)) return false;
    const float step = shift ? placing_large_step_m : placing_step_m;
    moved(move_coordinate(work_, vector_, selected_, axis, static_cast<float>(direction) * step));
    return true;
}

void placing_session::press(int x, int y) {
    if (!active() || !projections_.drawn) return;
    // Searches the positions on display, which can differ from vector_ once the constraints have
    // settled them.
    const float* shown = state_.placing.shown.positions[result_current];
    const int reach = projections_.symbol + press_tolerance_px;
    // One more than the reach, so that the strict comparison below still accepts a distance equal
    // to it.
    int nearest = reach + 1;
    for (int p = 0; p < 3; ++p) {
        const room_projection& f = projections_.frames[p];
        for (int element = 0; element < placing_element_count(work_); ++element) {
            const float* at = shown + 3 * placing_point(work_, element);
            const double px = f.box.left + at[f.horizontal_axis] * projections_.scale;
            const double py = f.box.bottom - at[f.vertical_axis] * projections_.scale;
            // The larger of the two offsets makes the target a square around the marker. The test
            // below is negated so that a NaN distance is skipped too.
            const double distance = std::max(std::fabs(px - x), std::fabs(py - y));
            if (!(distance < nearest)) continue;
            // Truncation favours the marker found first: after a hit at 3.7 pixels the bar is 3,
            // so a later one at 3.2 does not replace it.
            nearest = static_cast<int>(distance);
            selected_ = element;
            dragged_frame_ = p;
        }
    }
}

void placing_session::drag(int x, int y) {
    if (!active() || dragged_frame_ < 0) return;
    const room_projection& f = projections_.frames[dragged_frame_];
    const float across = static_cast<float>((x - f.box.left) / projections_.scale);
    // Pixel rows grow downwards, so height is measured up from the bottom edge: with the bottom at
    // 400, 50 pixels to the metre and y at 300, it is 2 m.
    const float up = static_cast<float>((f.box.bottom - y) / projections_.scale);
    const placing_limit first = place_coordinate(work_, vector_, selected_, f.horizontal_axis, across);
    const placing_limit second = place_coordinate(work_, vector_, selected_, f.vertical_axis, up);
    // The pointer ran farthest past the limit it is named by; a fixed coordinate the pointer
    // only wobbles about does not hide the one it is pushed against.
    const float past_first = first.kind == placing_limit_kind::none ? -1.0f : std::fabs(across - first.value_m);
    // The -1 for no limit loses to any limit met, and a tie goes to the horizontal one. With
    // overruns of 0.3 m across and 0.05 m up, the horizontal limit is reported.
    const float past_second = second.kind == placing_limit_kind::none ? -1.0f : std::fabs(up - second.value_m);
    moved(past_second > past_first ? second : first);
}

void placing_session::release() { dragged_frame_ = -1; }

void placing_session::restart() {
    if (!active()) return;
    std::copy(start_, start_ + max_vector, vector_);
    failure_[0].clear();
    failure_[1].clear();
    moved(placing_limit{});
}

void placing_session::keep() {
    if (!active() || !placed_scored_) return;
    // A full copy, so later outcomes swapped into placed_ leave the kept one as it was.
    kept_ = std::make_unique<placing_outcome>(*placed_);
    compose();
}

void placing_session::moved(const placing_limit& met) {
    limit_ = met;
    latest_request_ = evaluator_->request(vector_);
    // Cleared before compose, which then draws vector_ over the last settled positions.
    settled_shown_ = false;
    compose();
}

void placing_session::refresh() {
    if (!active()) return;
    auto outcome = std::make_unique<placing_outcome>();
    if (evaluator_->take(*outcome)) {
        // An overtaken success still updates the curves, so they keep up during a long drag, but
        // it leaves the failure text alone. An overtaken failure is dropped.
        const bool latest = outcome->request == latest_request_;
        if (outcome->code == 0) {
            std::copy(outcome->typed, outcome->typed + max_vector, last_good_);
            std::swap(placed_, outcome);
            placed_scored_ = true;
            if (latest) {
                failure_[0].clear();
                failure_[1].clear();
            }
        } else if (latest) {
            // A move the constraints cannot settle is not taken: the arrangement stays where
            // it was last scored, and the foot of the Room view says why.
            if (placed_scored_) std::copy(last_good_, last_good_ + max_vector, vector_);
            failure_[0] = outcome->failure[0];
            failure_[1] = outcome->failure[1];
        }
        // Set after a failure as well, so that compose goes back to the last settled positions.
        if (latest) settled_shown_ = true;
    }
    compose();
}

void placing_session::wait_until_evaluated() {
    if (!active()) return;
    // Idle only means the worker has finished; the outcome waits in the evaluator until refresh
    // takes it.
    evaluator_->wait_until_idle();
    refresh();
}

void placing_session::compose() {
    placing_view& v = state_.placing;
    v.active = true;
    optimization_results& r = v.shown;
    if (placed_scored_) {
        r = placed_->results;
    } else if (run_best_) {
        // Before the first score the run's best stands in, so the curves are not blank.
        r = *run_best_;
    } else {
        r = optimization_results{};
    }
    // Until the latest move is scored it is drawn where it was put.
    if (!(settled_shown_ && placed_scored_))
        std::memcpy(r.positions[result_current], vector_, sizeof r.positions[result_current]);
    if (run_best_) {
        copy_slot(r, result_best, *run_best_, result_best);
        std::memcpy(r.best_reflection_points, run_best_->best_reflection_points, sizeof r.best_reflection_points);
    } else {
        // Without a run the best slot repeats the current one, and shows[result_best] stays false.
        copy_slot(r, result_best, r, result_current);
    }
    // A slot not shown holds the placed curves, so that the level scale stays the placed one's.
    if (kept_)
        copy_slot(r, result_worst, kept_->results, result_current);
    else
        copy_slot(r, result_worst, r, result_current);
    r.evaluations_recorded = 1;

    if (placed_scored_) {
        std::memcpy(v.placed_reflection_points, placed_->results.best_reflection_points,
                    sizeof v.placed_reflection_points);
    } else {
        // NaN marks points that do not exist yet. It compares unequal even to itself, so a reader
        // has to test for it with isnan.
        for (auto& source : v.placed_reflection_points)
            for (auto& plane : source)
                for (float& along : plane) along = std::numeric_limits<float>::quiet_NaN();
    }
    v.shows[result_worst] = kept_ != nullptr;
    v.shows[result_best] = run_best_ != nullptr;
    v.shows[result_current] = placed_scored_;
    v.selected = selected_;
    v.limit = limit_;
    v.failure[0] = failure_[0];
    v.failure[1] = failure_[1];
    v.drawn = nullptr;
}

}  // namespace tessaly
