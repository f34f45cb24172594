// The define chain as a whole: "&New Configuration..." with and without wizards and
// "&Whole Configuration...", their navigation, what Cancel leaves behind and what completion
// writes into the record and the engine's working copy.
#include <functional>
#include <string>
#include <vector>

#include "define/define_fixture.h"
#include "define/define_sequence.h"
#include "define/wizards.h"

namespace tessaly::testing {
namespace {

struct scripted_dialog {
    const char* name;
    dialog_script script;
};

// A new configuration of a 6 x 4.5 x 2.7 m room typed from nothing: two independent
// loudspeakers, the second sharing the listener's x, and one dependent mirror image.
std::vector<scripted_dialog> new_chain() {
    return {
        {room_dialog, {type("6", 140), type("4.5", 141), type("2.7", 142), next}},
        {listener_dialog,
         {type("2", 140), type("2.25", 141), type("1.1", 142), type("4", 143), type("2.25", 144), type("1.1", 145),
          next}},
        {count_dialog, {type("2", 140), type("1", 141), next}},
        {independent_dialog,
         {type("0.5", 140), type("0.5", 141), type("0.3", 142), type("1.5", 143), type("2", 144), type("0.6", 145),
          next}},
        {independent_dialog,
         {"check 240", "check 1240", type("0.3", 141), type("0.3", 142), type("0.3", 144), type("2.4", 145), next}},
        {dependent_dialog, {type("1", 104), "check 121", next}},
    };
}

// "&Whole Configuration..." of the default stereo pair accepted as shown.
std::vector<scripted_dialog> whole_chain() {
    return {{room_dialog, {next}},
            {listener_dialog, {next}},
            {count_dialog, {next}},
            {independent_dialog, {next}},
            {dependent_dialog, {next}}};
}

class define_sequence_test : public define_test {
protected:
    void queue(const std::vector<scripted_dialog>& chain, std::size_t count) {
        for (std::size_t i = 0; i < count && i < chain.size(); ++i) dialogs.expect(chain[i].name, chain[i].script);
    }

    std::vector<std::string> run_names() const {
        std::vector<std::string> out;
        for (const dialog_run& r : dialogs.runs()) out.push_back(r.name);
        return out;
    }

    void expect_cancelled_box(std::size_t at, const char* caption) {
        const std::vector<shown_box> all = boxes.shown();
        ASSERT_EQ(all.size(), at + 1);
        EXPECT_EQ(all[at].request.text, cancelled_text);
        EXPECT_EQ(all[at].request.caption, caption);
        EXPECT_EQ(all[at].request.icon, box_icon::stop);
    }
};

// A new configuration without wizards writes every typed value into the record and the
// engine's copy, and the loudspeakers start unnamed.
TEST_F(define_sequence_test, new_configuration_without_wizards_completes) {
    settings.frequency_low = 40.0f;
    settings.frequency_high = 200.0f;
    expect_choice(wizard_none);
    queue(new_chain(), 6);
    const new_configuration_outcome outcome = new_configuration(context);

    EXPECT_TRUE(outcome.went_on);
    EXPECT_EQ(outcome.wizard_used, 0);
    EXPECT_EQ(state.wizard_choice, wizard_none);
    EXPECT_EQ(settings.frequency_low, 20.0f);
    EXPECT_EQ(settings.frequency_high, 300.0f);
    EXPECT_EQ(record.room_dimensions[0], 6.0f);
    EXPECT_EQ(record.room_dimensions[1], 4.5f);
    EXPECT_EQ(record.room_dimensions[2], metres("2.7"));
    EXPECT_EQ(record.listener.minimum[0], 2.0f);
    EXPECT_EQ(record.listener.maximum[0], 4.0f);
    EXPECT_EQ(record.independent_count, 2);
    EXPECT_EQ(record.dependent_count, 1);
    EXPECT_EQ(record.independent[0].maximum[1], 2.0f);
    EXPECT_EQ(record.independent[0].constrain_to_listener[0], constrain_none);
    EXPECT_EQ(record.independent[1].constrain_to_listener[0], constrain_both);
    EXPECT_EQ(record.independent[1].minimum[0], 0.0f);
    EXPECT_EQ(record.independent[1].maximum[2], metres("2.4"));
    EXPECT_EQ(record.dependent[0].controlling_driver, 1);
    EXPECT_EQ(record.dependent[0].mode_flags, mirror_y);
    for (int k = 0; k < max_loudspeakers; ++k) {
        EXPECT_EQ(record.independent[k].name_index, 0);
        EXPECT_EQ(record.dependent[k].name_index, 0);
    }
    EXPECT_TRUE(same_blocks(engine, record));
    EXPECT_EQ(shown().size(), 1u);  // the question alone
    expect_all_used();
}

// Cancel in any dialog of a new configuration leaves the record's and the engine's blocks as
// they were; the frequency range and the name indexes were reset before the chain and stay so.
TEST_F(define_sequence_test, cancel_at_each_step_of_a_new_configuration) {
    const std::vector<scripted_dialog> chain = new_chain();
    for (std::size_t step = 0; step < chain.size(); ++step) {
        SCOPED_TRACE(step);
        SetUp();
        state = define_state{};
        dialogs = scripted_dialog_host{};
        boxes.clear();
        settings.frequency_low = 40.0f;
        settings.frequency_high = 200.0f;
        const room_configuration record_before = record;
        const room_configuration engine_before = engine;
        expect_choice(wizard_none);
        queue(chain, step);
        dialogs.expect(chain[step].name, {cancel});
        expect_cancelled();
        const new_configuration_outcome outcome = new_configuration(context);

        EXPECT_TRUE(outcome.went_on);
        EXPECT_EQ(outcome.wizard_used, 0);
        EXPECT_TRUE(same_blocks(record, record_before));
        EXPECT_TRUE(same_blocks(engine, engine_before));
        EXPECT_EQ(engine, engine_before);
        EXPECT_EQ(settings.frequency_low, 20.0f);
        EXPECT_EQ(settings.frequency_high, 300.0f);
        for (int k = 0; k < max_loudspeakers; ++k) {
            EXPECT_EQ(record.independent[k].name_index, 0);
            EXPECT_EQ(record.dependent[k].name_index, 0);
        }
        expect_cancelled_box(1, "Define new configuration");
        expect_all_used();
    }
}

// Cancel (or Escape) in any dialog of "&Whole Configuration..." changes nothing in the record,
// its names included.
TEST_F(define_sequence_test, cancel_at_each_step_of_the_whole_configuration) {
    const std::vector<scripted_dialog> chain = whole_chain();
    for (std::size_t step = 0; step < chain.size(); ++step) {
        for (const char* how : {"press 111", "cancel"}) {
            SCOPED_TRACE(std::to_string(step) + " " + how);
            dialogs = scripted_dialog_host{};
            boxes.clear();
            const room_configuration record_before = record;
            const room_configuration engine_before = engine;
            queue(chain, step);
            dialogs.expect(chain[step].name, {how});
            expect_cancelled();
            EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
            EXPECT_EQ(record, record_before);
            EXPECT_EQ(engine, engine_before);
            expect_cancelled_box(0, "Define new configuration");
            expect_all_used();
        }
    }
}

// "&Whole Configuration..." starts from the record, not from what the last definition
// staged, gives up any wizard, and with every dialog accepted keeps the configuration.
TEST_F(define_sequence_test, whole_configuration_starts_from_the_record) {
    state.staging.room_dimensions[0] = 9.0f;
    state.wizard_choice = wizard_five_matched;
    queue(whole_chain(), 1);
    dialogs.expect(listener_dialog, {inspect([](scripted_controls& c) {
                                         EXPECT_EQ(c.text(ctl_listener_first_minimum), "2.438");
                                         EXPECT_EQ(c.text(ctl_listener_first_maximum), "4.267");
                                     }),
                                     next});
    std::vector<scripted_dialog> rest = whole_chain();
    for (std::size_t i = 2; i < rest.size(); ++i) dialogs.expect(rest[i].name, rest[i].script);
    const room_configuration before = record;

    EXPECT_EQ(define_sequence(context, define_mode_whole), 0);
    EXPECT_EQ(state.wizard_choice, wizard_none);
    EXPECT_EQ(dialogs.runs()[0].controls.at(ctl_room_length).text, "5.791");
    EXPECT_EQ(record.room_dimensions[0], before.room_dimensions[0]);
    EXPECT_EQ(record.independent_count, 1);
    EXPECT_EQ(record.dependent_count, 1);
    EXPECT_EQ(record.dependent[0].mode_flags, mirror_y);
    EXPECT_EQ(record.independent[0].name_index, 1);
    EXPECT_EQ(record.dependent[0].name_index, 2);
    EXPECT_TRUE(same_blocks(engine, record));
    EXPECT_TRUE(boxes.shown().empty());
    expect_all_used();
}

struct kept_value {
    const char* name;
    int32_t metric;
    std::function<void(room_configuration&)> set;
    dialog_script room_steps;  // before Next
};

// Values whose shown text is a rounding of them (four significant digits, tenths of an inch),
// one of them unreadable as shown and one refused as its rounding.
const kept_value kept_values[] = {
    {"room_height_2_6952", 1, [](room_configuration& r) { r.room_dimensions[2] = 2.6952f; }, {}},
    {"listener_limit_5_9499_in_a_6_m_room",
     1,
     [](room_configuration& r) {
         r.room_dimensions[0] = 6.0f;
         r.listener.maximum[0] = 5.9499f;
     },
     {}},
    {"independent_minimum_0_61234", 1, [](room_configuration& r) { r.independent[0].minimum[1] = 0.61234f; }, {}},
    {"displacement_0_123456",
     1,
     [](room_configuration& r) {
         r.dependent[0].displacement[2] = 0.123456f;
         r.dependent[0].mode_flags = mirror_y | displaced;
     },
     {}},
    {"displacement_shown_as_1E-007", 1, [](room_configuration& r) { r.dependent[0].displacement[0] = 1e-7f; }, {}},
    {"room_height_in_feet", 0, [](room_configuration& r) { r.room_dimensions[2] = 2.6952f; }, {}},
    {"default_listener_in_feet", 0, [](room_configuration&) {}, {}},
    {"refilled_in_feet_after_the_unit_button",
     1,
     [](room_configuration& r) { r.room_dimensions[2] = 2.6952f; },
     {"check 113"}},
};

// Next through every dialog of "&Whole Configuration..." keeps every value exactly, also when
// its text is a rounding of it, and checks it with its exact value; a box refilled by the
// unit button counts as unchanged.
TEST_F(define_sequence_test, unchanged_boxes_keep_their_values) {
    for (const kept_value& k : kept_values) {
        SCOPED_TRACE(k.name);
        start_over();
        metric = k.metric;
        k.set(record);
        copy_configuration_to_engine(record, engine);
        const room_configuration before = record;
        dialog_script room_script = k.room_steps;
        room_script.push_back(next);
        dialogs.expect(room_dialog, room_script);
        for (const char* name : {listener_dialog, count_dialog, independent_dialog, dependent_dialog})
            dialogs.expect(name, {next});

        EXPECT_EQ(define_sequence(context, define_mode_whole), 0);
        EXPECT_TRUE(same_blocks(record, before));
        EXPECT_TRUE(same_blocks(engine, before));
        EXPECT_EQ(toggles, k.room_steps.empty() ? 0 : 1);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        expect_all_used();
    }
}

// An edited box is read from its text, in the units shown, while the untouched boxes beside
// it keep their values.
TEST_F(define_sequence_test, edited_boxes_are_read) {
    record.room_dimensions[0] = 6.0f;
    record.room_dimensions[2] = 2.6952f;
    record.listener.minimum[0] = 2.4444f;
    record.listener.maximum[0] = 5.9499f;
    dialogs.expect(room_dialog, {type("2.7", ctl_room_height), next});
    dialogs.expect(listener_dialog, {type("5.25", ctl_listener_first_maximum), next});
    for (const char* name : {count_dialog, independent_dialog, dependent_dialog}) dialogs.expect(name, {next});

    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    EXPECT_EQ(record.room_dimensions[0], 6.0f);
    EXPECT_EQ(record.room_dimensions[2], metres("2.7"));
    EXPECT_EQ(record.listener.minimum[0], 2.4444f);
    EXPECT_EQ(record.listener.maximum[0], metres("5.25"));
    expect_all_used();
}

// Back from the first dependent loudspeaker goes to independent loudspeaker 1, not to the
// last one.
TEST_F(define_sequence_test, back_from_the_first_dependent_goes_to_independent_one) {
    std::vector<scripted_dialog> chain = new_chain();
    chain[5].script = {back};
    queue(chain, 6);
    dialogs.expect(independent_dialog, {cancel});
    expect_cancelled();
    state.wizard_choice = wizard_none;
    EXPECT_EQ(define_sequence(context, define_mode_new), -1);

    const std::vector<std::string> expected{room_dialog,        listener_dialog,  count_dialog,      independent_dialog,
                                            independent_dialog, dependent_dialog, independent_dialog};
    EXPECT_EQ(run_names(), expected);
    EXPECT_EQ(dialogs.last_run().controls.at(ctl_define_title).text, "Please enter limits for independent driver 1 ");
    expect_all_used();
}

// Back walks the chain in reverse, loudspeaker by loudspeaker, to a room dialog that shows
// the dimensions already typed.
TEST_F(define_sequence_test, back_walks_the_chain_in_reverse) {
    std::vector<scripted_dialog> chain = new_chain();
    queue(chain, 4);
    for (const char* name : {independent_dialog, independent_dialog, count_dialog, listener_dialog})
        dialogs.expect(name, {back});
    dialogs.expect(room_dialog, {cancel});
    expect_cancelled();
    state.wizard_choice = wizard_none;
    EXPECT_EQ(define_sequence(context, define_mode_new), -1);

    const std::vector<dialog_run>& runs = dialogs.runs();
    ASSERT_EQ(runs.size(), 9u);
    EXPECT_EQ(runs[4].controls.at(ctl_define_title).text, "Please enter limits for independent driver 2 ");
    EXPECT_EQ(runs[5].controls.at(ctl_define_title).text, "Please enter limits for independent driver 1 ");
    EXPECT_EQ(runs[6].name, count_dialog);
    EXPECT_EQ(runs[7].name, listener_dialog);
    EXPECT_EQ(runs[8].name, room_dialog);
    EXPECT_EQ(runs[8].controls.at(ctl_room_width).text, "4.5");
    // Independent loudspeaker 1 shows what was typed for it on the way forward.
    EXPECT_EQ(runs[5].controls.at(ctl_independent_first_maximum + 1).text, "2");
    expect_all_used();
}

// With no dependent loudspeakers the chain ends after the last independent one.
TEST_F(define_sequence_test, no_dependent_loudspeakers_ends_after_the_independent_ones) {
    const dependent_driver kept = record.dependent[0];
    queue(whole_chain(), 2);
    dialogs.expect(count_dialog, {type("0", 141), next});
    dialogs.expect(independent_dialog, {next});
    EXPECT_EQ(define_sequence(context, define_mode_whole), 0);

    EXPECT_EQ(run_names().back(), independent_dialog);
    EXPECT_EQ(record.dependent_count, 0);
    EXPECT_EQ(engine.dependent_count, 0);
    // The entry beyond the count keeps what it held.
    EXPECT_EQ(record.dependent[0].mode_flags, kept.mode_flags);
    EXPECT_EQ(record.dependent[0].controlling_driver, kept.controlling_driver);
    expect_all_used();
}

// A new definition starts from what the last one staged, with the room dialog empty until
// it has been shown in this definition.
TEST_F(define_sequence_test, the_staging_persists_between_definitions) {
    state.wizard_choice = wizard_none;
    queue(new_chain(), 6);
    ASSERT_EQ(define_sequence(context, define_mode_new), 0);

    dialogs.expect(room_dialog, {inspect([](scripted_controls& c) { EXPECT_EQ(c.text(ctl_room_length), ""); }),
                                 type("5", 140), type("4", 141), type("3", 142), next});
    dialogs.expect(listener_dialog, {inspect([](scripted_controls& c) {
                                         EXPECT_EQ(c.text(ctl_listener_first_minimum), "2");
                                         EXPECT_EQ(c.text(ctl_listener_first_maximum + 1), "2.25");
                                     }),
                                     cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_new), -1);
    EXPECT_TRUE(state.room_dialog_visited);
    EXPECT_EQ(state.staging.room_dimensions[0], 5.0f);  // the cancelled definition's, for the next
    EXPECT_EQ(record.room_dimensions[0], 6.0f);
    expect_all_used();
}

struct wizard_case {
    const char* name;
    int32_t choice;
};

const wizard_case wizard_cases[] = {
    {"stereo", wizard_stereo},
    {"stereo_woofers", wizard_stereo_woofers},
    {"stereo_centre", wizard_stereo_centre},
    {"subwoofer", wizard_subwoofer},
    {"five_matched", wizard_five_matched},
    {"dipole_surrounds", wizard_dipole_surrounds},
};

// Each wizard chosen in "&New Configuration..." leaves exactly the wizard's own result in
// the record and the engine's copy, and is reported as the wizard used; the subwoofer's
// range is 20 to 80 Hz, shown in the frequency-range dialog.
TEST_F(define_sequence_test, each_wizard_leaves_its_result) {
    for (const wizard_case& w : wizard_cases) {
        SCOPED_TRACE(w.name);
        SetUp();
        dialogs = scripted_dialog_host{};
        boxes.clear();
        state = define_state{};
        settings.frequency_low = 40.0f;
        settings.frequency_high = 200.0f;

        room_configuration expected_record = record;
        room_configuration expected_engine = engine;
        configuration_staging staged = state.staging;
        staged.room_dimensions[0] = 6.0f;
        staged.room_dimensions[1] = 4.5f;
        staged.room_dimensions[2] = metres("2.7");
        const wizard_target expected{staged, expected_record, expected_engine};
        if (w.choice == wizard_subwoofer)
            subwoofer(expected);
        else
            run_wizard(expected, w.choice, 4, metres("0.2"));

        expect_choice(w.choice);
        expect_room("6", "4.5", "2.7");
        if (w.choice == wizard_stereo_woofers)
            dialogs.expect(woofer_dialog, {type("4", ctl_woofer_count), type("0.2", ctl_woofer_spacing), next});
        if (w.choice == wizard_subwoofer)
            dialogs.expect(frequency_dialog, {inspect([](scripted_controls& c) {
                                                  EXPECT_EQ(c.text(ctl_frequency_low_value), "20");
                                                  EXPECT_EQ(c.text(ctl_frequency_high_value), "80");
                                              }),
                                              press(ctl_frequency_ok)});
        const new_configuration_outcome outcome = new_configuration(context);

        EXPECT_TRUE(outcome.went_on);
        EXPECT_EQ(outcome.wizard_used, w.choice);
        EXPECT_EQ(state.wizard_choice, w.choice);
        EXPECT_EQ(record, expected_record);
        EXPECT_EQ(engine, expected_engine);
        EXPECT_EQ(settings.frequency_low, 20.0f);
        EXPECT_EQ(settings.frequency_high, w.choice == wizard_subwoofer ? 80.0f : 300.0f);
        EXPECT_EQ(shown().size(), 1u);
        expect_all_used();
    }
}

// The stereo wizard in the default 5.791 m long room lets the listener move along x from
// 2.5907 to 3.9622 m.
TEST_F(define_sequence_test, stereo_wizard_in_the_default_room) {
    expect_choice(wizard_stereo);
    expect_room("5.791", "4.267", "3.048");
    new_configuration(context);
    EXPECT_NEAR(record.listener.minimum[0], 2.5907f, 5e-5f);
    EXPECT_NEAR(record.listener.maximum[0], 3.9622f, 5e-5f);
    EXPECT_EQ(engine.listener.maximum[0], record.listener.maximum[0]);
    expect_all_used();
}

// In a room too small for its boxes a wizard still completes, and says at once which box
// leaves the room, rather than leaving it to be found at Start or when loading the file.
TEST_F(define_sequence_test, wizard_in_a_room_too_small_says_so) {
    expect_choice(wizard_stereo);
    expect_room("6", "4.5", "0.8");  // the listener's ear height is 1.14 m
    boxes.expect("Listener limits lie outside the room (z)");
    const new_configuration_outcome outcome = new_configuration(context);
    EXPECT_EQ(outcome.wizard_used, wizard_stereo);
    ASSERT_EQ(boxes.requests().size(), 2u);  // the question, then the warning
    const message_box_request warning = boxes.requests()[1];
    EXPECT_EQ(warning.caption, "Define new configuration");
    EXPECT_EQ(warning.icon, box_icon::warning);
    EXPECT_EQ(warning.text.rfind("Listener limits lie outside the room (z)", 0), 0u) << warning.text;
    expect_all_used();
}

struct empty_box_case {
    const char* name;
    int32_t choice;
    const char* room[3];
    std::vector<std::string> warnings;  // before the common ending
};

const char* const too_small_ending =
    ": the room is too small for this wizard. Please change the limits with 'Edit', 'Whole configuration'";

// The subwoofer's listener in a 2.5 m long room runs from 0.9452 down to 0.6712 m; the left
// loudspeaker of a stereo pair in a room 2.9 m wide from 0.4572 down to 0.3832 m.
const empty_box_case empty_box_cases[] = {
    {"subwoofer_in_a_2_5_m_room",
     wizard_subwoofer,
     {"2.5", "4.5", "2.7"},
     {"Listener limits have their minimum above their maximum (x)"}},
    {"stereo_in_a_2_9_m_wide_room",
     wizard_stereo,
     {"6", "2.9", "2.7"},
     {"Independent loudspeaker 1 limits have their minimum above their maximum (y)"}},
    {"dipole_surrounds_low_and_short",
     wizard_dipole_surrounds,
     {"2.5", "4.5", "0.8"},
     {"Listener limits lie outside the room (z)", "Listener limits have their minimum above their maximum (x)"}},
};

// A wizard that leaves a box with its minimum above its maximum says so at once, as it does
// for a box that leaves the room, and the configuration is still made.
TEST_F(define_sequence_test, wizard_leaving_a_box_empty_says_so) {
    for (const empty_box_case& k : empty_box_cases) {
        SCOPED_TRACE(k.name);
        start_over();
        expect_choice(k.choice);
        expect_room(k.room[0], k.room[1], k.room[2]);
        if (k.choice == wizard_subwoofer) dialogs.expect(frequency_dialog, {press(ctl_frequency_ok)});
        for (const std::string& warning : k.warnings) boxes.expect(warning + too_small_ending);
        const new_configuration_outcome outcome = new_configuration(context);

        EXPECT_EQ(outcome.wizard_used, k.choice);
        const std::vector<message_box_request> all = boxes.requests();
        ASSERT_EQ(all.size(), 1 + k.warnings.size());
        for (std::size_t i = 0; i < k.warnings.size(); ++i) {
            EXPECT_EQ(all[1 + i].text, k.warnings[i] + too_small_ending);
            EXPECT_EQ(all[1 + i].caption, "Define new configuration");
            EXPECT_EQ(all[1 + i].icon, box_icon::warning);
        }
        expect_all_used();
    }
}

// Back in the woofer dialog returns to the room dialog, which shows the typed dimensions;
// the wizard then uses the woofers of the dialog that completed.
TEST_F(define_sequence_test, woofer_dialog_back_and_again) {
    expect_choice(wizard_stereo_woofers);
    expect_room("6", "4.5", "2.7");
    dialogs.expect(woofer_dialog, {type("2", ctl_woofer_count), back});
    dialogs.expect(room_dialog, {inspect([](scripted_controls& c) { EXPECT_EQ(c.text(ctl_room_length), "6"); }), next});
    dialogs.expect(woofer_dialog, {type("3", ctl_woofer_count), type("0.25", ctl_woofer_spacing), next});
    const new_configuration_outcome outcome = new_configuration(context);
    EXPECT_EQ(outcome.wizard_used, wizard_stereo_woofers);
    EXPECT_EQ(state.woofers_per_cabinet, 3);
    EXPECT_EQ(state.woofer_spacing, 0.25f);
    EXPECT_EQ(record.dependent_count, 5);
    expect_all_used();
}

// Cancelling a wizard's dialogs falls back to no wizard: its own caption for the woofer
// dialog, the record untouched, and for the subwoofer the frequency range left as it was
// and no frequency-range dialog.
TEST_F(define_sequence_test, cancelled_wizards) {
    struct cancel_case {
        int32_t choice;
        const char* dialog;
        const char* caption;
    };
    const cancel_case cases[] = {{wizard_subwoofer, room_dialog, "Define new configuration"},
                                 {wizard_stereo_woofers, woofer_dialog, "Define listener limits"},
                                 {wizard_five_matched, room_dialog, "Define new configuration"}};
    for (const cancel_case& k : cases) {
        SCOPED_TRACE(k.choice);
        dialogs = scripted_dialog_host{};
        boxes.clear();
        settings.frequency_low = 40.0f;
        settings.frequency_high = 200.0f;
        const room_configuration record_before = record;
        expect_choice(k.choice);
        if (std::string(k.dialog) != room_dialog) expect_room("6", "4.5", "2.7");
        dialogs.expect(k.dialog, {cancel});
        expect_cancelled();
        const new_configuration_outcome outcome = new_configuration(context);

        EXPECT_TRUE(outcome.went_on);
        EXPECT_EQ(outcome.wizard_used, 0);
        EXPECT_EQ(state.wizard_choice, wizard_none);
        EXPECT_EQ(record, record_before);
        EXPECT_EQ(settings.frequency_low, k.choice == wizard_subwoofer ? 40.0f : 20.0f);
        EXPECT_EQ(settings.frequency_high, k.choice == wizard_subwoofer ? 200.0f : 300.0f);
        expect_cancelled_box(1, k.caption);
        expect_all_used();
    }
}

// Cancel at the question or in the choice dialog changes nothing and reports that the
// command did not go on; the question has its caption, icon and buttons.
TEST_F(define_sequence_test, cancelled_before_the_chain) {
    settings.frequency_low = 40.0f;
    const room_configuration before = record;
    boxes.answer(box_answer::cancel);
    EXPECT_FALSE(new_configuration(context).went_on);
    ASSERT_EQ(boxes.requests().size(), 1u);
    const message_box_request question = boxes.requests()[0];
    EXPECT_EQ(question.text, "Existing room configuration will be lost");
    EXPECT_EQ(question.caption, "Define new configuration ... continue?");
    EXPECT_EQ(question.icon, box_icon::question);
    EXPECT_EQ(question.buttons, box_buttons::ok_cancel);
    EXPECT_TRUE(dialogs.runs().empty());

    boxes.expect("Existing room configuration will be lost", box_answer::ok);
    dialogs.expect(choice_dialog, {inspect([](scripted_controls& c) { EXPECT_TRUE(c.checked(ctl_new_first_choice)); }),
                                   "check 106", press(ctl_new_cancel)});
    const new_configuration_outcome outcome = new_configuration(context);
    EXPECT_FALSE(outcome.went_on);
    EXPECT_EQ(outcome.wizard_used, 0);
    EXPECT_EQ(settings.frequency_low, 40.0f);
    EXPECT_EQ(record.independent[0].name_index, 1);
    EXPECT_EQ(record, before);
    expect_all_used();
}

}  // namespace
}  // namespace tessaly::testing
