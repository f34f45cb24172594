// What the settings dialog tests share: the dialogs' resource names, a script step that looks
// at the open dialog, the built-in settings, field-by-field comparison of settings, and a
// fixture holding a scripted dialog host, scripted message boxes and default run settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "config/configuration.h"
#include "config/startup_data.h"
#include "dialogs/settings_dialogs.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_message_boxes.h"

namespace tessaly::testing {

inline const char* const weighting_dialog = "Error parameter calculation";
inline const char* const frequency_dialog = "Frequency range of optimization";
inline const char* const solutions_dialog = "Number of solutions";
inline const char* const termination_dialog = "Simplex Termination Criteria";
inline const char* const stereo_dialog = "Stereo constraints";
inline const char* const input_caption = "Sorry, can not read dialog box input";

// The callable gets the controls by non-const reference, so a step can change them as well as read
// them. Whatever it captures by reference must still exist when the script reaches the step.
inline dialog_step inspect(std::function<void(scripted_controls&)> look) { return dialog_step(std::move(look)); }

// One call fills three structures and only the run settings are kept. Each starts
// value-initialised, so a field the call left alone would read zero rather than an indeterminate
// value.
inline run_settings default_run_settings() {
    run_settings s{};
    constraint_settings c{};
    acoustic_constants k{};
    set_builtin_defaults(s, c, k);
    return s;
}

inline constraint_settings default_constraints() {
    run_settings s{};
    constraint_settings c{};
    acoustic_constants k{};
    set_builtin_defaults(s, c, k);
    return c;
}

inline bool same_settings(const run_settings& a, const run_settings& b) { return a == b; }

inline bool same_constraints(const constraint_settings& a, const constraint_settings& b) { return a == b; }

// Scroll bar state as a test reads it.
struct bar_state {
    // bar() fills these by position, so their order must stay low, high, position.
    int low, high, position;
    bool operator==(const bar_state&) const = default;
};
// Returns a copy, so a bar read before a step can be compared with one read after it.
inline bar_state bar(const scripted_controls& c, int control) {
    const dialog_control_state& s = c.state(control);
    return {s.low, s.high, s.position};
}

// GoogleTest builds a new fixture for each test, so changes to settings_ never carry over into the
// next one.
class settings_dialog_test : public ::testing::Test {
protected:
    scripted_dialog_host dialogs_;
    scripted_message_boxes boxes_;
    run_settings settings_ = default_run_settings();
};

}  // namespace tessaly::testing
