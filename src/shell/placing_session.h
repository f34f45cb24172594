// Placing by hand in the Room view: the element chosen, the moves of the keys and the mouse,
// the start arrangement Escape returns to, the arrangement kept for comparison, and what the
// Room, Spectra and Data views show of it (program_state::placing). Everything here runs on
// the window's thread; the evaluations run on the placing_evaluator's worker.
#pragma once

#include <cstdint>
#include <memory>

#include "optimizer/placing.h"
#include "platform/main_window_host.h"
#include "shell/placing_evaluator.h"
#include "shell/program_state.h"

namespace tessaly {

constexpr const char* placing_title_suffix = " - placing by hand";
// The caption of the box that tells why the mode could not begin.
constexpr const char* placing_caption = "Place by Hand";

class placing_session {
public:
    placing_session(program_state& state, main_window_host& window);
    ~placing_session();

    bool active() const { return evaluator_ != nullptr; }
    // Turns the mode on from the engine's configuration: from `best` (the last run's best
    // arrangement, which the views then show beside the placed one) or, when null, from the
    // middle of every box. The start arrangement is evaluated before this returns. 0, or the
    // code of a configuration the engine cannot prepare (the mode then stays off).
    int begin(const float* best);
    void end();

    // The keys of the Room view: Tab and Shift+Tab, the arrows, Page Up and Page Down (Shift:
    // the larger step), Escape. true when the key is one of them.
    bool key(int key, bool shift);
    // The left button, in the Room view's own pixels: a press on a marker of the placed
    // arrangement chooses that element and drags it in that projection's two axes.
    void press(int x, int y);
    void drag(int x, int y);
    void release();
    // Back to the start arrangement.
    void restart();
    // Pins the placed arrangement as last evaluated, for the Spectra view.
    void keep();

    // Takes the newest evaluation and brings program_state::placing up to date.
    void refresh();
    // Where the Room view drew on the screen; the press finds the markers there.
    room_projections& projections() { return projections_; }

    int selected() const { return selected_; }
    const float* arrangement() const { return vector_; }
    // For tests: waits for the evaluations asked for, then refreshes.
    void wait_until_evaluated();

private:
    void moved(const placing_limit& met);
    void compose();

    program_state& state_;
    main_window_host& window_;
    std::unique_ptr<placing_evaluator> evaluator_;
    room_configuration work_{};
    float vector_[max_vector]{};
    float start_[max_vector]{};
    float last_good_[max_vector]{};
    int selected_ = 0;
    int dragged_frame_ = -1;
    uint64_t latest_request_ = 0;
    bool settled_shown_ = false;  // the latest request's outcome is in
    placing_limit limit_{};
    std::string failure_[2];
    // The run's best, the last good placed arrangement and the kept one, by result slot.
    std::unique_ptr<optimization_results> run_best_;
    std::unique_ptr<placing_outcome> placed_;
    bool placed_scored_ = false;
    std::unique_ptr<placing_outcome> kept_;
    room_projections projections_{};
};

}  // namespace tessaly
