#include "define/define_sequence.h"

#include <string>

#include "define/define_dialogs.h"
#include "define/wizards.h"
#include "dialogs/settings_dialogs.h"

namespace tessaly {
namespace {

const char* const cancelled_text = "Define procedure cancelled";
const char* const new_configuration_caption = "Define new configuration";
const char* const woofers_cancelled_caption = "Define listener limits";

// A definition starts from the whole optimisation range; a subwoofer works only below the
// crossover to the main loudspeakers, so its range stops at 80 Hz.
constexpr float range_low_hz = 20.0f;
constexpr float range_high_hz = 300.0f;
constexpr float subwoofer_high_hz = 80.0f;

// Returns -1 so that a caller can show the message and leave define_sequence in one statement.
int cancelled(define_context& c, const char* caption) {
    show_message(c.boxes, cancelled_text, caption, box_icon::stop);
    return -1;
}

// The wizards that fill in everything but the room (and the woofers).
bool is_layout_wizard(int32_t choice) {
    // Accepts 100 to 105 except 103; 101 passes too, its extra woofer dialog being handled in
    // define_sequence.
    return choice >= wizard_stereo && choice <= wizard_dipole_surrounds && choice != wizard_subwoofer;
}

// The dialogs after the room's, without a wizard: define_next when every loudspeaker is
// defined, define_back to go back to the room, define_cancel.
int walk_chain(define_chain& chain) {
    const configuration_staging& s = chain.context.state.staging;
    enum class step { listener, count, independent, dependent } at = step::listener;
    int n = 1;
    for (;;) {
        switch (at) {
            case step::listener: {
                const int r = listener_limits_dialog(chain);
                if (r != define_next) return r;
                at = step::count;
                break;
            }
            case step::count: {
                const int r = number_of_loudspeakers_dialog(chain);
                if (r == define_cancel) return r;
                at = r == define_back ? step::listener : step::independent;
                n = 1;
                break;
            }
            case step::independent: {
                const int r = independent_limits_dialog(chain, n);
                if (r == define_cancel) return r;
                if (r == define_back) {
                    if (n > 1)
                        --n;
                    else
                        at = step::count;
                } else if (n < s.independent_count) {
                    ++n;
                } else {
                    at = step::dependent;
                    n = 1;
                }
                break;
            }
            case step::dependent: {
                if (s.dependent_count <= 0) return define_next;
                const int r = dependent_position_dialog(chain, n);
                if (r == define_cancel) return r;
                if (r == define_next) {
                    if (n >= s.dependent_count) return define_next;
                    ++n;
                } else if (n > 1) {
                    --n;
                } else {
                    // Back from the first dependent loudspeaker starts the independent ones over.
                    at = step::independent;
                    n = 1;
                }
                break;
            }
        }
    }
}

void set_frequency_range(run_settings& settings, float high_hz) {
    settings.frequency_low = range_low_hz;
    settings.frequency_high = high_hz;
}

}  // namespace

int define_sequence(define_context& c, int mode) {
    define_state& st = c.state;
    if (mode == define_mode_whole) {
        stage_configuration(c.record, st.staging);
        st.wizard_choice = wizard_none;
    } else {
        st.room_dialog_visited = false;
    }
    // Copies the record's name indexes at the start, so names picked before a Cancel stay out of
    // the record.
    define_chain chain{c, mode, c.record};
    const wizard_target target{st.staging, c.record, c.engine_copy};
    for (;;) {
        // Only Cancel is tested here, and the loop starts over at this dialog, so Back from the
        // woofer or listener dialog reopens the room.
        if (room_dimensions_dialog(chain) == define_cancel) return cancelled(c, new_configuration_caption);
        if (st.wizard_choice == wizard_subwoofer) {
            subwoofer(target);
            return 0;
        }
        if (st.wizard_choice == wizard_stereo_woofers) {
            const int r = woofer_spacing_dialog(chain);
            if (r == define_cancel) return cancelled(c, woofers_cancelled_caption);
            if (r == define_back) continue;
        }
        if (is_layout_wizard(st.wizard_choice)) {
            run_wizard(target, st.wizard_choice, st.woofers_per_cabinet, st.woofer_spacing);
            return 0;
        }
        const int r = walk_chain(chain);
        if (r == define_cancel) return cancelled(c, new_configuration_caption);
        if (r == define_next) break;
    }
    // Names follow the staging and the engine copy comes last, so that it receives both. All slots
    // are copied, including those beyond the counts, which keep a name index too.
    apply_staging(st.staging, c.record);
    for (int k = 0; k < max_loudspeakers; ++k) {
        c.record.independent[k].name_index = chain.chosen_names.independent[k].name_index;
        c.record.dependent[k].name_index = chain.chosen_names.dependent[k].name_index;
    }
    copy_configuration_to_engine(c.record, c.engine_copy);
    return 0;
}

new_configuration_outcome new_configuration(define_context& c) {
    new_configuration_outcome outcome;
    const box_answer answer = c.boxes.show(
        message_box_request{"Existing room configuration will be lost", "Define new configuration ... continue?",
                            box_icon::question, box_buttons::ok_cancel, box_answer::ok});
    if (answer != box_answer::ok) return outcome;
    const int32_t choice = choose_new_configuration(c.dialogs);
    if (choice == 0) return outcome;
    outcome.went_on = true;

    define_state& st = c.state;
    if (choice != wizard_subwoofer) set_frequency_range(c.settings, range_high_hz);
    st.wizard_choice = choice;
    if (is_layout_wizard(choice)) {
        if (define_sequence(c, define_mode_wizard) == -1) st.wizard_choice = wizard_none;
    } else if (choice == wizard_subwoofer) {
        if (define_sequence(c, wizard_subwoofer) == -1) {
            st.wizard_choice = wizard_none;
        } else {
            set_frequency_range(c.settings, subwoofer_high_hz);
            edit_frequency_range(c.dialogs, c.settings);
        }
    } else {
        // Without a wizard every loudspeaker starts unnamed.
        for (int k = 0; k < max_loudspeakers; ++k) {
            c.record.independent[k].name_index = 0;
            c.record.dependent[k].name_index = 0;
        }
        define_sequence(c, define_mode_new);
    }
    outcome.wizard_used = st.wizard_choice == wizard_none ? 0 : st.wizard_choice;
    // The wizards' boxes are set out for a living room; in a room too small for them a box
    // can leave the room, and such a configuration can be neither run nor loaded again; or
    // its minimum can pass its maximum, and the search has nowhere to put that element.
    if (outcome.wizard_used != 0) {
        for (const std::string& problem : {limits_outside_room(c.record), empty_limits(c.record)})
            if (!problem.empty())
                show_message(c.boxes,
                             problem +
                                 ": the room is too small for this wizard. Please change the limits with 'Edit', "
                                 "'Whole configuration'",
                             new_configuration_caption, box_icon::warning);
    }
    return outcome;
}

}  // namespace tessaly
