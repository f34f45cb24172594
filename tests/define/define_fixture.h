// What the define-chain tests share: a define_context over a scripted dialog host and
// scripted message boxes holding the default stereo pair and the nine reserved names, the
// dialogs' resource names, script steps for the buttons, and comparisons of the limits and
// loudspeaker blocks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/configuration.h"
#include "config/startup_data.h"
#include "config/units.h"
#include "define/define_sequence.h"
#include "define/define_state.h"
#include "resources/drawmenu.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_message_boxes.h"

namespace tessaly::testing {

inline const char* const choice_dialog = "Define new configuration";
inline const char* const room_dialog = "Room dimensions";
inline const char* const woofer_dialog = "Woofer spacing";
inline const char* const listener_dialog = "Listener limits";
inline const char* const count_dialog = "Number of loudspeakers";
inline const char* const independent_dialog = "Independent driver limits";
inline const char* const dependent_dialog = "dependent driver position";
inline const char* const frequency_dialog = "Frequency range of optimization";
inline const char* const cancelled_text = "Define procedure cancelled";

inline std::string press(int control) { return "press " + std::to_string(control); }
inline std::string type(const std::string& text, int control) {
    return "type " + text + " in " + std::to_string(control);
}
inline const std::string next = press(ctl_define_next);
inline const std::string back = press(ctl_define_back);
inline const std::string cancel = press(ctl_define_cancel);

inline dialog_step inspect(std::function<void(scripted_controls&)> look) { return dialog_step(std::move(look)); }

// The limits and loudspeaker blocks with the counts, as the configuration file stores them.
inline configuration_staging blocks_of(const room_configuration& r) {
    configuration_staging s{};
    stage_configuration(r, s);
    return s;
}

inline bool same_blocks(const room_configuration& a, const room_configuration& b) {
    return blocks_of(a) == blocks_of(b);
}

inline float metres(const char* text) { return parse_length(text, length_units::metres).metres; }

class define_test : public ::testing::Test {
protected:
    void SetUp() override {
        acoustic_constants constants{};
        set_builtin_defaults(settings, engine.constraints, constants);
        set_default_configuration(engine);
        copy_configuration_from_engine(engine, record);
        record.independent[0].name_index = 1;
        record.dependent[0].name_index = 2;
        const char* reserved[reserved_names] = {"Unnamed",   "Left main",     "Right main",
                                                "Centre",    "Left surround", "Right surround",
                                                "Left rear", "Right rear",    "Subwoofer"};
        for (int i = 0; i < reserved_names; ++i) set_speaker_name(names, i, reserved[i]);
        names.speaker_name_count = reserved_names;
    }

    // A table row starts from the fixture as SetUp leaves it, in metres, with nothing
    // scripted, shown or staged.
    void start_over() {
        SetUp();
        dialogs = scripted_dialog_host{};
        boxes.clear();
        state = define_state{};
        metric = 1;
        toggles = 0;
    }

    // The room dialog's three boxes typed, then Next.
    void expect_room(const char* length, const char* width, const char* height) {
        dialogs.expect(room_dialog, {type(length, ctl_room_length), type(width, ctl_room_width),
                                     type(height, ctl_room_height), next});
    }

    // A dialog whose first box is `first` with `texts` typed in the boxes from there on.
    void expect_typed(const char* name, int first, const std::vector<std::string>& texts) {
        dialog_script script;
        for (std::size_t i = 0; i < texts.size(); ++i) script.push_back(type(texts[i], first + static_cast<int>(i)));
        script.push_back(next);
        dialogs.expect(name, std::move(script));
    }

    // The question answered OK and `choice` picked in the choice dialog.
    void expect_choice(int choice) {
        boxes.expect("Existing room configuration will be lost", box_answer::ok);
        dialogs.expect(choice_dialog, {"check " + std::to_string(choice), press(ctl_new_ok)});
    }

    // The box a cancelled definition ends with.
    void expect_cancelled() { boxes.expect(cancelled_text); }

    // A refusal of what was typed, then Cancel in the same dialog and the box that follows.
    void expect_refusal_then_cancel(const std::string& refusal) {
        boxes.expect(refusal);
        expect_cancelled();
    }

    // The boxes shown, as (text, caption) pairs.
    std::vector<std::pair<std::string, std::string>> shown() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const message_box_request& r : boxes.requests()) out.emplace_back(r.text, r.caption);
        return out;
    }

    void expect_all_used() const {
        EXPECT_EQ(dialogs.pending_scripts(), 0);
        EXPECT_EQ(dialogs.unscripted(), 0);
        EXPECT_EQ(boxes.pending_answers(), 0);
        for (const dialog_run& run : dialogs.runs()) {
            EXPECT_TRUE(run.ended_by_handler) << run.name;
            EXPECT_TRUE(run.unknown_controls.empty()) << run.name;
            EXPECT_TRUE(run.refused_steps.empty()) << run.name;
        }
    }

    scripted_dialog_host dialogs;
    scripted_message_boxes boxes;
    room_configuration record{};
    room_configuration engine{};
    run_settings settings{};
    speaker_name_list names{};
    define_state state{};
    int32_t metric = 1;
    bool toggle_accepted = true;  // the answer to the menu toggle's question
    int toggles = 0;
    define_context context{dialogs,
                           boxes,
                           record,
                           engine,
                           settings,
                           names,
                           state,
                           [this] { return metric; },
                           [this] {
                               ++toggles;
                               if (toggle_accepted) metric = 1 - metric;
                               return metric;
                           }};
};

}  // namespace tessaly::testing
