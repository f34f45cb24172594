// The define chain's dialogs one by one: every validation message with its caption and icon,
// the values each dialog shows and stages, the room dialog's unit buttons, the constrain and
// centre-front boxes, and the name box.
#include <string>
#include <vector>

#include "define/define_fixture.h"
#include "define/define_sequence.h"

namespace tessaly::testing {
namespace {

// The dialogs of "&Whole Configuration..." over a record with two independent loudspeakers
// and one dependent one, in chain order.
enum chain_dialog { room, listener, counts, independent_1, independent_2, dependent_1 };
const char* const chain_names[] = {room_dialog,        listener_dialog,    count_dialog,
                                   independent_dialog, independent_dialog, dependent_dialog};

class define_dialogs_test : public define_test {
protected:
    void SetUp() override {
        define_test::SetUp();
        record.independent_count = 2;
        record.independent[1] = record.independent[0];
        record.independent[1].name_index = 0;
    }

    // Every dialog before `at` accepted as shown, then `at` played with `steps`.
    void reach(chain_dialog at, dialog_script steps) {
        for (int i = 0; i < at; ++i) dialogs.expect(chain_names[i], {next});
        dialogs.expect(chain_names[at], std::move(steps));
    }

    // The rest of the chain accepted as shown after `at`.
    void accept_after(chain_dialog at) {
        for (int i = at + 1; i <= dependent_1; ++i) dialogs.expect(chain_names[i], {next});
    }
};

struct refusal {
    const char* name;
    chain_dialog dialog;
    std::vector<std::string> steps;  // before Next
    const char* text;
    const char* caption;
};

const char* const room_caption = "Define room dimensions";
const char* const count_caption = "Define number of loudspeakers";
const char* const position_caption = "Define listener position";
const char* const dependent_caption = "Define dependent loudspeaker positions";
const char* const format_fault = "Can not read dimensions ... please check format";
const char* const too_close = "It is inadvisable to place the listener so close to a boundary";
const char* const at_most_ten = "Program configured only to a maximum of 10 loudspeakers";
const char* const at_least_one = "Must have at least one independant loudspeaker";
const char* const no_controller = "Can not identify independent loudspeaker";
const char* const displacement_fault = "Error reading dialog ... please try again";

// The room is 5.791 x 4.267 x 3.048 m.
const refusal refusals[] = {
    {"room_50_too_large", room, {type("50", 140)}, "Can not read dimensions ... length too large?", room_caption},
    {"room_0_5_too_small", room, {type("0.5", 140)}, "Can not read dimensions ... length too small?", room_caption},
    {"unreadable_width", room, {type("abc", 141)}, "Can not read dimensions ... width?", room_caption},
    {"first_fault_only",
     room,
     {type("50", 140), type("abc", 141)},
     "Can not read dimensions ... length too large?",
     room_caption},
    {"nine_characters_read",
     room,
     {type("0000000002.7", 142)},
     "Can not read dimensions ... height too small?",
     room_caption},
    {"listener_at_0", listener, {type("0", 140)}, too_close, room_caption},
    {"listener_at_minus_0_1",
     listener,
     {type("-0.1", 140)},
     "Problem with limits ... length outside room?",
     room_caption},
    {"listener_near_the_side_wall", listener, {type("4.25", 144)}, too_close, room_caption},
    {"listener_above_the_ceiling",
     listener,
     {type("3.1", 145)},
     "Problem with limits ... height outside room?",
     room_caption},
    {"listener_unreadable", listener, {type("x", 141)}, "Error reading dialog", room_caption},
    {"eleven_independent", counts, {type("11", 140)}, at_most_ten, count_caption},
    {"no_independent", counts, {type("0", 140)}, at_least_one, count_caption},
    {"negative_independent", counts, {type("-3", 140)}, at_least_one, count_caption},
    {"independent_not_a_number", counts, {type("abc", 140)}, at_least_one, count_caption},
    {"negative_dependent", counts, {type("-1", 141)}, "can not read loudspeaker number", count_caption},
    {"eleven_dependent", counts, {type("11", 141)}, at_most_ten, count_caption},
    {"limit_on_the_wall_clearance", independent_1, {type("0.01", 140)}, format_fault, position_caption},
    {"limit_at_the_room_width", independent_1, {type("4.267", 144)}, format_fault, position_caption},
    {"limit_unreadable", independent_1, {type("?", 145)}, format_fault, position_caption},
    {"controlled_by_3_of_2", dependent_1, {type("3", 104)}, no_controller, position_caption},
    {"controlled_by_0", dependent_1, {type("0", 104)}, no_controller, position_caption},
    {"controller_not_a_number", dependent_1, {type("1x", 104)}, no_controller, position_caption},
    {"displaced_by_the_room_length", dependent_1, {type("5.791", 140)}, displacement_fault, dependent_caption},
    {"displaced_down_by_the_height", dependent_1, {type("-3.048", 142)}, displacement_fault, dependent_caption},
    {"displacement_unreadable", dependent_1, {type("a", 141)}, displacement_fault, dependent_caption},
};

// Each refused entry shows its own message with its caption and the warning icon, and the
// dialog stays open until it is cancelled.
TEST_F(define_dialogs_test, refused_entries) {
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        SetUp();
        state = define_state{};
        dialogs = scripted_dialog_host{};
        boxes.clear();
        dialog_script steps(r.steps.begin(), r.steps.end());
        steps.push_back(next);
        steps.push_back(inspect([](scripted_controls& c) { EXPECT_FALSE(c.ended()); }));
        steps.push_back(cancel);
        reach(r.dialog, steps);
        expect_refusal_then_cancel(r.text);
        EXPECT_EQ(define_sequence(context, define_mode_whole), -1);

        const std::vector<shown_box> all = boxes.shown();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].request.text, r.text);
        EXPECT_EQ(all[0].request.caption, r.caption);
        EXPECT_EQ(all[0].request.icon, box_icon::warning);
        EXPECT_EQ(all[1].request.text, cancelled_text);
        expect_all_used();
    }
}

struct woofer_refusal {
    const char* count;
    const char* spacing;
    const char* text;
};

// The woofer dialog wants 2 to 5 woofers and a readable spacing.
TEST_F(define_dialogs_test, refused_woofers) {
    const woofer_refusal cases[] = {
        {"1", "0.2", "Expecting multiple woofers"},
        {"three", "0.2", "Expecting multiple woofers"},
        {"6", "0.2", "Tessaly is not configured to deal with that many woofers"},
        {"3", "abc", "Can not read woofer spacing"},
    };
    for (const woofer_refusal& w : cases) {
        SCOPED_TRACE(w.count);
        dialogs = scripted_dialog_host{};
        boxes.clear();
        state.wizard_choice = wizard_stereo_woofers;
        expect_room("6", "4.5", "2.7");
        dialogs.expect(woofer_dialog,
                       {type(w.count, ctl_woofer_count), type(w.spacing, ctl_woofer_spacing), next, cancel});
        expect_refusal_then_cancel(w.text);
        EXPECT_EQ(define_sequence(context, define_mode_wizard), -1);
        const std::vector<shown_box> all = boxes.shown();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].request.text, w.text);
        EXPECT_EQ(all[0].request.caption, "Define woofers");
        EXPECT_EQ(all[0].request.icon, box_icon::warning);
        EXPECT_EQ(state.woofers_per_cabinet, 0);  // kept until the dialog completes
        expect_all_used();
    }
}

struct woofer_fit {
    const char* name;
    int32_t metric;
    const char* count;
    const char* spacing;
    const char* largest;  // as the message gives it; typed back, it is accepted
};

// In a 2.6 m high room the lowest woofer reaches two feet, and the top one must stay a
// centimetre below the ceiling: 4 woofers at most (2.6 - 0.01 - 0.6096) / 3 = 0.66013 m apart.
// In a room 8'6.3" high that is 25.97 inches, which is shown as 2'1.9", not rounded up to 2'2".
const woofer_fit woofer_fits[] = {
    {"four_at_0_8", 1, "4", "0.8", "0.6601"},
    {"thirty_metres", 1, "3", "30", "0.9901"},  // 0.99019992 in single precision, below 0.9902
    {"negative", 1, "2", "-0.1", "1.98"},
    {"four_at_2_feet_8", 0, "4", "2'8", "2'1.9\""},
};

// A spacing that would put a woofer through the ceiling, or a negative one, is refused with
// the largest spacing that fits, in the units shown; that spacing is then accepted and the
// top woofer stays in the room.
TEST_F(define_dialogs_test, woofer_spacing_must_fit_the_room) {
    for (const woofer_fit& w : woofer_fits) {
        SCOPED_TRACE(w.name);
        start_over();
        metric = w.metric;
        state.wizard_choice = wizard_stereo_woofers;
        dialogs.expect(room_dialog, {type("6", ctl_room_length), type("4.5", ctl_room_width),
                                     type(w.metric == 1 ? "2.6" : "8'6.3", ctl_room_height), next});
        dialogs.expect(woofer_dialog, {type(w.count, ctl_woofer_count), type(w.spacing, ctl_woofer_spacing), next,
                                       inspect([](scripted_controls& c) { EXPECT_FALSE(c.ended()); }),
                                       type(w.largest, ctl_woofer_spacing), next});
        boxes.expect("With " + std::string(w.count) + " woofers in each cabinet the spacing must lie between ");
        ASSERT_EQ(define_sequence(context, define_mode_wizard), 0);

        const std::vector<shown_box> all = boxes.shown();
        ASSERT_EQ(all.size(), 1u);
        const std::string zero = w.metric == 1 ? "0" : "0'0\"";
        EXPECT_EQ(all[0].request.text, "With " + std::string(w.count) +
                                           " woofers in each cabinet the spacing must lie between " + zero + " and " +
                                           w.largest + " to keep every woofer in the room");
        EXPECT_EQ(all[0].request.caption, "Define woofers");
        EXPECT_EQ(all[0].request.icon, box_icon::warning);
        const length_units units = w.metric == 1 ? length_units::metres : length_units::feet_and_inches;
        EXPECT_EQ(state.woofer_spacing, parse_length(w.largest, units).metres);
        const int top = record.dependent_count / 2 - 1;  // the left cabinet's highest woofer
        EXPECT_LT(record.independent[0].maximum[2] + record.dependent[top].displacement[2],
                  record.room_dimensions[2] - 0.001f);
        expect_all_used();
    }
}

// A spacing of 0 stacks the woofers on the lowest one, which stays in the room, and is taken.
TEST_F(define_dialogs_test, woofers_without_spacing_are_accepted) {
    state.wizard_choice = wizard_stereo_woofers;
    expect_room("6", "4.5", "2.6");
    dialogs.expect(woofer_dialog, {type("5", ctl_woofer_count), type("0", ctl_woofer_spacing), next});
    ASSERT_EQ(define_sequence(context, define_mode_wizard), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(state.woofers_per_cabinet, 5);
    EXPECT_EQ(state.woofer_spacing, 0.0f);
    expect_all_used();
}

// The displaced bit is cleared when the three displacements are zero and set otherwise; the
// other boxes add their bits.
TEST_F(define_dialogs_test, dependent_mode_flags) {
    struct flags_case {
        const char* name;
        std::vector<std::string> steps;
        int32_t flags;
    };
    const flags_case cases[] = {
        {"set_to_zero", {type("0.5", 140), press(ctl_dependent_zero), "check 121"}, mirror_y},
        {"x_displaced_0_5", {type("0.5", 140), "uncheck 121"}, displaced},
        {"every_box",
         {type("0.5", 140), "uncheck 121", "check 120", "check 122", "check 128", "check 131"},
         displaced + mirror_x + mirror_z + phase_inverted + mirror_about_listener},
        {"centre_front", {"check 132", type("0.3", 142), "uncheck 121"}, displaced + centre_front},
    };
    for (const flags_case& f : cases) {
        SCOPED_TRACE(f.name);
        SetUp();
        dialogs = scripted_dialog_host{};
        boxes.clear();
        dialog_script steps(f.steps.begin(), f.steps.end());
        steps.push_back(next);
        reach(dependent_1, steps);
        ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
        EXPECT_EQ(record.dependent[0].mode_flags, f.flags);
        EXPECT_EQ(engine.dependent[0].mode_flags, f.flags);
        EXPECT_TRUE(boxes.shown().empty());
        expect_all_used();
    }
    EXPECT_EQ(record.dependent[0].displacement[2], metres("0.3"));
}

// A centre front loudspeaker opens with only its height shown; the box switches the x and
// y boxes off and on; "Set to zero" writes 0 in all three.
TEST_F(define_dialogs_test, dependent_dialog_controls) {
    record.dependent[0].mode_flags = centre_front + displaced + mirror_y;
    record.dependent[0].displacement[0] = 1.0f;
    record.dependent[0].displacement[2] = 0.25f;
    reach(dependent_1,
          {inspect([](scripted_controls& c) {
               EXPECT_EQ(c.text(ctl_define_title), "Please enter configuration for dependent driver 1 ");
               EXPECT_EQ(c.text(ctl_dependent_controller), "1");
               EXPECT_TRUE(c.checked(ctl_dependent_centre_front));
               EXPECT_FALSE(c.enabled(140));
               EXPECT_FALSE(c.enabled(141));
               EXPECT_EQ(c.text(140), "");
               EXPECT_EQ(c.text(142), "0.25");
               EXPECT_FALSE(c.checked(ctl_dependent_first_mirror + 1));
           }),
           "uncheck 132", inspect([](scripted_controls& c) { EXPECT_TRUE(c.enabled(140) && c.enabled(141)); }),
           press(ctl_dependent_zero), inspect([](scripted_controls& c) {
               EXPECT_EQ(c.text(140), "0");
               EXPECT_EQ(c.text(141), "0");
               EXPECT_EQ(c.text(142), "0");
           }),
           "check 132", inspect([](scripted_controls& c) { EXPECT_FALSE(c.enabled(140) || c.enabled(141)); }), cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    expect_all_used();
}

// The constrain boxes show and stage the ties to the listener: a tied limit is empty and
// disabled and is stored as 0; a limit tied on the other end of its axis is not range
// checked.
TEST_F(define_dialogs_test, independent_constrain_boxes) {
    independent_driver& ils = record.independent[0];
    ils.constrain_to_listener[0] = constrain_both;
    ils.constrain_to_listener[1] = constrain_minimum;
    ils.constrain_to_listener[2] = constrain_maximum;
    reach(independent_1, {inspect([](scripted_controls& c) {
                              EXPECT_EQ(c.text(ctl_define_title), "Please enter limits for independent driver 1 ");
                              EXPECT_TRUE(c.checked(240) && c.checked(1240) && c.checked(241) && c.checked(1242));
                              EXPECT_FALSE(c.checked(1241) || c.checked(242));
                              EXPECT_FALSE(c.enabled(140) || c.enabled(143) || c.enabled(141) || c.enabled(145));
                              EXPECT_TRUE(c.enabled(144) && c.enabled(142));
                              EXPECT_EQ(c.text(140), "");
                              EXPECT_EQ(c.text(144), "1.219");
                          }),
                          "uncheck 240", inspect([](scripted_controls& c) { EXPECT_TRUE(c.enabled(140)); }),
                          type("1", 140), type("0.001", 144), "check 242", "uncheck 1242", type("0.6", 145), next});
    accept_after(independent_1);
    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    const independent_driver& r = record.independent[0];
    EXPECT_EQ(r.constrain_to_listener[0], constrain_maximum);
    EXPECT_EQ(r.minimum[0], 1.0f);
    EXPECT_EQ(r.maximum[0], 0.0f);
    EXPECT_EQ(r.constrain_to_listener[1], constrain_minimum);
    EXPECT_EQ(r.minimum[1], 0.0f);
    EXPECT_EQ(r.maximum[1], 0.001f);
    EXPECT_EQ(r.constrain_to_listener[2], constrain_minimum);
    EXPECT_EQ(r.maximum[2], 0.6f);
    EXPECT_EQ(engine.independent[0].constrain_to_listener[0], constrain_maximum);
    EXPECT_TRUE(boxes.shown().empty());
    expect_all_used();
}

// A limit whose other end is tied to the listener keeps no clearance from the walls but must
// lie in the room: a maximum of 294967296 m would make a configuration that could be saved
// but neither loaded again nor run.
TEST_F(define_dialogs_test, limit_beside_a_tie_stays_in_the_room) {
    record.independent[0].constrain_to_listener[1] = constrain_minimum;
    reach(independent_1, {type("294967296", 144), next, type("4.267", 144), next});
    boxes.expect(format_fault);
    accept_after(independent_1);
    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Can not read dimensions ... please check format"});
    EXPECT_EQ(record.independent[0].maximum[1], 4.267f);
    EXPECT_TRUE(limits_outside_room(record).empty());
    expect_all_used();
}

// The unit buttons go through the menu toggle and refill the boxes from the staging in the
// units it leaves; typed lengths are then read in those units.
TEST_F(define_dialogs_test, room_unit_buttons) {
    dialogs.expect(room_dialog, {inspect([](scripted_controls& c) {
                                     EXPECT_TRUE(c.checked(ctl_room_metres));
                                     EXPECT_EQ(c.text(ctl_room_length), "5.791");
                                 }),
                                 type("7", 140), "check 113", inspect([](scripted_controls& c) {
                                     EXPECT_TRUE(c.checked(ctl_room_feet));
                                     EXPECT_FALSE(c.checked(ctl_room_metres));
                                     EXPECT_EQ(c.text(ctl_room_length),
                                               format_length(5.791f, length_units::feet_and_inches));
                                 }),
                                 type("20'", 140), next});
    dialogs.expect(listener_dialog, {inspect([](scripted_controls& c) {
                                         EXPECT_EQ(c.text(ctl_listener_first_minimum),
                                                   format_length(2.438f, length_units::feet_and_inches));
                                     }),
                                     cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(metric, 0);
    EXPECT_EQ(state.staging.room_dimensions[0], parse_length("20'", length_units::feet_and_inches).metres);
    expect_all_used();
}

// When the toggle's question is declined the units stay, and so does the button.
TEST_F(define_dialogs_test, room_unit_toggle_declined) {
    toggle_accepted = false;
    state.wizard_choice = wizard_none;
    state.staging.room_dimensions[0] = 4.0f;
    dialogs.expect(room_dialog, {inspect([](scripted_controls& c) { EXPECT_EQ(c.text(ctl_room_length), ""); }),
                                 "check 113", inspect([](scripted_controls& c) {
                                     EXPECT_TRUE(c.checked(ctl_room_metres));
                                     EXPECT_FALSE(c.checked(ctl_room_feet));
                                     EXPECT_EQ(c.text(ctl_room_length), "4");
                                 }),
                                 cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_new), -1);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(metric, 1);
    expect_all_used();
}

// The unit button of the units already in use neither asks nor switches, and leaves what was
// typed in the boxes.
TEST_F(define_dialogs_test, unit_button_already_selected_does_nothing) {
    for (const int32_t units_in_use : {1, 0}) {
        SCOPED_TRACE(units_in_use);
        start_over();
        metric = units_in_use;
        const int button = units_in_use == 1 ? ctl_room_metres : ctl_room_feet;
        dialogs.expect(room_dialog, {type("7", ctl_room_length), "check " + std::to_string(button),
                                     inspect([button](scripted_controls& c) {
                                         EXPECT_TRUE(c.checked(button));
                                         EXPECT_EQ(c.text(ctl_room_length), "7");
                                     }),
                                     cancel});
        expect_cancelled();
        EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
        EXPECT_EQ(toggles, 0);
        EXPECT_EQ(metric, units_in_use);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{cancelled_text});
        expect_all_used();
    }
}

// The counts are staged as typed, even when refused.
TEST_F(define_dialogs_test, counts_are_staged_as_read) {
    reach(counts, {inspect([](scripted_controls& c) {
                       EXPECT_EQ(c.text(ctl_count_independent), "2");
                       EXPECT_EQ(c.text(ctl_count_dependent), "1");
                   }),
                   type("  +3 loudspeakers", 140), type("12", 141), next, cancel});
    expect_refusal_then_cancel(at_most_ten);
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    EXPECT_EQ(state.staging.independent_count, 3);
    EXPECT_EQ(state.staging.dependent_count, 12);
    EXPECT_EQ(record.independent_count, 2);
}

class name_box_test : public define_dialogs_test {
protected:
    void add_names(int count) {
        for (int i = names.speaker_name_count; i < count; ++i)
            set_speaker_name(names, i, ("Extra " + std::to_string(i)).c_str());
        names.speaker_name_count = count;
    }
};

// Each loudspeaker dialog opens with its loudspeaker's name selected, and the names chosen
// reach the record only when the definition completes.
TEST_F(name_box_test, names_are_chosen_and_applied_on_completion) {
    reach(independent_1, {inspect([](scripted_controls& c) {
                              EXPECT_EQ(c.selected_item(ctl_name_box), 1);
                              EXPECT_EQ(c.items(ctl_name_box).size(), 9u);
                          }),
                          "select 3 in 340", next});
    dialogs.expect(independent_dialog, {next});
    dialogs.expect(dependent_dialog, {inspect([](scripted_controls& c) { EXPECT_EQ(c.selected_item(340), 2); }),
                                      "select 5 in 340", cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    EXPECT_EQ(record.independent[0].name_index, 1);
    EXPECT_EQ(record.dependent[0].name_index, 2);

    boxes.clear();
    reach(independent_1,
          {inspect([](scripted_controls& c) { EXPECT_EQ(c.selected_item(340), 1); }), "select 3 in 340", next});
    dialogs.expect(independent_dialog, {next});
    dialogs.expect(dependent_dialog, {"select 5 in 340", next});
    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    EXPECT_EQ(record.independent[0].name_index, 3);
    EXPECT_EQ(record.independent[1].name_index, 0);
    EXPECT_EQ(record.dependent[0].name_index, 5);
    expect_all_used();
}

// A typed name is added to the list and names the loudspeaker.
TEST_F(name_box_test, typed_name_is_added) {
    reach(independent_1, {type("Bass bin", ctl_name_box), next});
    accept_after(independent_1);
    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    ASSERT_EQ(names.speaker_name_count, 10);
    EXPECT_STREQ(names.speaker_names[9], "Bass bin");
    EXPECT_EQ(record.independent[0].name_index, 9);
    expect_all_used();
}

// With the list full, a new name is refused with the list's message; the loudspeaker is
// left unnamed and the dialog stays open.
TEST_F(name_box_test, full_list_keeps_the_dialog_open) {
    add_names(max_names);
    reach(independent_1, {type("One more", ctl_name_box), next,
                          inspect([](scripted_controls& c) { EXPECT_FALSE(c.ended()); }), cancel});
    expect_refusal_then_cancel("The loudspeaker list is too long");
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    const std::vector<shown_box> all = boxes.shown();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].request.caption, "Attempt to add new loudspeaker name to list");
    EXPECT_EQ(all[1].request.text, cancelled_text);
    EXPECT_EQ(names.speaker_name_count, max_names);
    EXPECT_EQ(record.independent[0].name_index, 1);  // the definition was cancelled
}

// Deleting a name renumbers the loudspeakers that name later entries, in the record at once
// (the list changes for good) and in the names chosen so far, whichever dialog is open.
TEST_F(name_box_test, deleting_a_name_renumbers) {
    add_names(12);  // entries 9, 10 and 11 are "Extra 9", "Extra 10", "Extra 11"
    record.independent[0].name_index = 10;
    record.independent[1].name_index = 11;
    record.dependent[0].name_index = 9;
    record.dependent[5].name_index = 11;  // beyond the count
    reach(independent_1, {"select 9 in 340", press(ctl_name_delete), inspect([](scripted_controls& c) {
                              EXPECT_EQ(c.selected_item(340), -1);
                              EXPECT_EQ(c.items(340).size(), 11u);
                          }),
                          "select 9 in 340", next});
    dialogs.expect(independent_dialog,
                   {inspect([](scripted_controls& c) { EXPECT_EQ(c.selected_item(340), 10); }), next});
    dialogs.expect(dependent_dialog, {inspect([](scripted_controls& c) { EXPECT_EQ(c.selected_item(340), 0); }), next});
    ASSERT_EQ(define_sequence(context, define_mode_whole), 0);
    EXPECT_EQ(names.speaker_name_count, 11);
    EXPECT_STREQ(names.speaker_names[9], "Extra 10");
    EXPECT_EQ(record.independent[0].name_index, 9);
    EXPECT_EQ(record.independent[1].name_index, 10);
    EXPECT_EQ(record.dependent[0].name_index, 0);
    EXPECT_EQ(record.dependent[5].name_index, 10);
    expect_all_used();
}

// A deletion in a definition that is then cancelled still renumbers the record, whose names
// would otherwise point at the wrong entries.
TEST_F(name_box_test, deletion_outlives_a_cancelled_definition) {
    add_names(11);
    record.independent[0].name_index = 10;
    reach(dependent_1, {"select 9 in 340", press(ctl_name_delete), cancel});
    expect_cancelled();
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    EXPECT_EQ(names.speaker_name_count, 10);
    EXPECT_EQ(record.independent[0].name_index, 9);
    EXPECT_EQ(record.dependent[0].name_index, 2);
}

// A reserved entry is not deleted.
TEST_F(name_box_test, reserved_name_is_not_deleted) {
    reach(independent_1, {"select 4 in 340", press(ctl_name_delete), cancel});
    expect_refusal_then_cancel("The first 9 list items are reserved and cannot be deleted");
    EXPECT_EQ(define_sequence(context, define_mode_whole), -1);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].request.text, "The first 9 list items are reserved and cannot be deleted");
    EXPECT_EQ(names.speaker_name_count, reserved_names);
    EXPECT_EQ(record.independent[0].name_index, 1);
}

}  // namespace
}  // namespace tessaly::testing
