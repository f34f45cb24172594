#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scripted_dialog_host.h"

namespace tessaly {
namespace {

constexpr int edit_value = 140;
constexpr int button_ok = 136;
constexpr int button_apply = 137;
constexpr int radio_a1 = 150, radio_a2 = 151, radio_b1 = 160, radio_b2 = 161;
constexpr int check_option = 170;
constexpr int scroll_count = 180;
constexpr int combo_units = 190;

dialog_template sample_template() {
    dialog_template t;
    t.name = "SampleBox";
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        {edit_value, dialog_control::edit, "", 10, 10, 40, 12},
        {button_ok, dialog_control::default_push_button, "OK", 10, 80, 40, 14},
        {button_apply, dialog_control::push_button, "Apply", 60, 80, 40, 14},
        {radio_a1, dialog_control::radio_button, "A1", 10, 30, 40, 10},
        {radio_a2, dialog_control::radio_button, "A2", 10, 40, 40, 10},
        {-1, dialog_control::static_text, "between", 60, 30, 40, 10},
        {radio_b1, dialog_control::radio_button, "B1", 110, 30, 40, 10},
        {radio_b2, dialog_control::radio_button, "B2", 110, 40, 40, 10},
        {check_option, dialog_control::check_box, "Option", 10, 55, 40, 10},
        {scroll_count, dialog_control::scroll_bar_horizontal, "", 60, 55, 60, 10},
        {combo_units, dialog_control::combo_box, "", 130, 55, 60, 40},
    };
    return t;
}

// A handler in the style of the program's number-entry dialogs: OK accepts a positive number
// and refocuses the field otherwise; cancel ends with 0.
struct number_handler : dialog_handler {
    std::vector<int> commands;
    std::vector<std::pair<scroll_action, int>> scrolls;
    float accepted = 0;
    void on_init(dialog_controls& d) override {
        d.set_text(edit_value, "5.0");
        d.set_text_limit(edit_value, 6);
        d.set_enabled(button_apply, false);
        d.set_scroll_range(scroll_count, 1, 10);
        d.set_scroll_position(scroll_count, 3);
        d.add_item(combo_units, "metres");
        d.add_item(combo_units, "feet");
        d.select_item(combo_units, 0);
    }
    void on_command(dialog_controls& d, int control) override {
        commands.push_back(control);
        if (control == button_ok) {
            const std::string text = d.text(edit_value);
            char* end = nullptr;
            const float value = std::strtof(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || value <= 0) {
                d.set_focus(edit_value);
                return;
            }
            accepted = value;
            d.end_dialog(1);
        } else if (control == dialog_cancel_command) {
            d.end_dialog(0);
        }
    }
    void on_scroll(dialog_controls& d, int control, scroll_action action, int thumb) override {
        scrolls.emplace_back(action, thumb);
        if (action == scroll_action::line_down) d.set_scroll_position(control, d.scroll_position(control) + 1);
        if (action == scroll_action::thumb_position) d.set_scroll_position(control, thumb);
    }
};

// Typing and pressing OK reaches the handler as a user's entry would, and its result returns.
TEST(scripted_dialog_host, typed_entry_is_accepted_by_the_handler) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("SampleBox", {"type 2.5 in 140", "press 136"});
    EXPECT_EQ(host.run_modal(sample_template(), handler), 1);
    EXPECT_FLOAT_EQ(handler.accepted, 2.5f);
    ASSERT_EQ(host.runs().size(), 1u);
    EXPECT_TRUE(host.last_run().ended_by_handler);
    EXPECT_EQ(host.last_run().controls.at(edit_value).text, "2.5");
    EXPECT_EQ(host.pending_scripts(), 0);
}

// Text typed past the edit box's limit is cut, as the box would refuse the extra characters.
TEST(scripted_dialog_host, typing_stops_at_the_length_limit) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"type 12345678 in 140", "press 136"});
    host.run_modal(sample_template(), handler);
    EXPECT_FLOAT_EQ(handler.accepted, 123456.f);
}

// A refused entry keeps the dialog open with the field focused; the exhausted script then
// cancels it.
TEST(scripted_dialog_host, refused_entry_stays_open_until_cancelled) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"type abc in 140", "press 136"});
    EXPECT_EQ(host.run_modal(sample_template(), handler), 0);
    EXPECT_EQ(handler.commands, (std::vector<int>{button_ok, dialog_cancel_command}));
    EXPECT_TRUE(host.last_run().ended_by_handler);
}

// Pressing a disabled button is refused and never reaches the handler.
TEST(scripted_dialog_host, disabled_controls_refuse_steps) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"press 137", "cancel"});
    host.run_modal(sample_template(), handler);
    EXPECT_EQ(handler.commands, (std::vector<int>{dialog_cancel_command}));
    EXPECT_EQ(host.last_run().refused_steps, (std::vector<std::string>{"press 137"}));
}

// Checking a radio button clears its neighbours only, not the radio buttons of another run.
TEST(scripted_dialog_host, radio_buttons_group_by_neighbours) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"check 150", "check 160", "check 151", "cancel"});
    host.run_modal(sample_template(), handler);
    const auto& c = host.last_run().controls;
    EXPECT_FALSE(c.at(radio_a1).checked);
    EXPECT_TRUE(c.at(radio_a2).checked);
    EXPECT_TRUE(c.at(radio_b1).checked);
    EXPECT_FALSE(c.at(radio_b2).checked);
}

// Scroll steps arrive with their action and thumb; the bar moves only as the handler moves it.
TEST(scripted_dialog_host, scroll_steps_reach_the_handler) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"scroll 180 line_down", "scroll 180 page_up", "scroll 180 thumb_position 9", "cancel"});
    host.run_modal(sample_template(), handler);
    ASSERT_EQ(handler.scrolls.size(), 3u);
    EXPECT_EQ(handler.scrolls[0].first, scroll_action::line_down);
    EXPECT_EQ(handler.scrolls[1].first, scroll_action::page_up);
    EXPECT_EQ(handler.scrolls[1].second, 4);
    EXPECT_EQ(handler.scrolls[2].second, 9);
    EXPECT_EQ(host.last_run().controls.at(scroll_count).position, 9);
}

// Check boxes, combo selections and a function step in the middle all act on the model.
TEST(scripted_dialog_host, check_select_and_function_steps) {
    scripted_dialog_host host;
    number_handler handler;
    std::string seen;
    host.expect("",
                {"check 170", "select 1 in 190", [&](scripted_controls& c) { seen = c.text(combo_units); }, "cancel"});
    host.run_modal(sample_template(), handler);
    EXPECT_EQ(seen, "feet");
    EXPECT_TRUE(host.last_run().controls.at(check_option).checked);
    EXPECT_EQ(handler.commands, (std::vector<int>{check_option, combo_units, dialog_cancel_command}));
}

// A step no user could take fails the test and reports nothing: unchecking a radio button,
// choosing an entry the list lacks, pressing a control that is not a button.
TEST(scripted_dialog_host, steps_no_user_can_take_fail) {
    const char* const impossible[] = {"uncheck 150", "select 5 in 190", "select -1 in 190", "press 140",
                                      "scroll 140 line_up"};
    for (const char* step : impossible) {
        SCOPED_TRACE(step);
        scripted_controls controls(sample_template());
        number_handler handler;
        handler.on_init(controls);
        std::vector<std::string> refused;
        EXPECT_NONFATAL_FAILURE(scripted_dialog_host::play(controls, handler, dialog_step(step), refused),
                                "nothing a user can do");
        EXPECT_TRUE(handler.commands.empty());
        EXPECT_TRUE(handler.scrolls.empty());
    }
}

// Pressing a check box toggles it and pressing a radio button selects it in its run, as clicks do.
TEST(scripted_dialog_host, presses_click_check_boxes_and_radio_buttons) {
    scripted_dialog_host host;
    number_handler handler;
    host.expect("", {"press 170", "press 151", "press 160", "press 150"});
    host.run_modal(sample_template(), handler);
    const auto& c = host.last_run().controls;
    EXPECT_TRUE(c.at(check_option).checked);
    EXPECT_TRUE(c.at(radio_a1).checked);
    EXPECT_FALSE(c.at(radio_a2).checked);
    EXPECT_TRUE(c.at(radio_b1).checked);
    EXPECT_EQ(handler.commands, (std::vector<int>{check_option, radio_a2, radio_b1, radio_a1, dialog_cancel_command}));
}

// A dialog nobody scripted is cancelled, counted and fails the test.
TEST(scripted_dialog_host, unscripted_dialog_is_cancelled_and_counted) {
    scripted_dialog_host host;
    number_handler handler;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(host.run_modal(sample_template(), handler), 0),
                            "unscripted dialog \"" + std::string(sample_template().name) + "\"");
    EXPECT_EQ(host.unscripted(), 1);
    EXPECT_FALSE(host.last_run().scripted);
}

// A script still queued when the host goes fails the test with the dialog it named.
TEST(scripted_dialog_host, script_left_unused_fails_the_test) {
    EXPECT_NONFATAL_FAILURE(
        {
            scripted_dialog_host host;
            host.expect("IDD_NEVER_OPENED", {"press 136"});
        },
        "scripted dialog \"IDD_NEVER_OPENED\" never opened");
}

// The modeless dialog stays open across steps until its handler ends it.
TEST(scripted_dialog_host, modeless_dialog_plays_later_steps) {
    scripted_dialog_host host;
    number_handler handler;
    host.show_modeless(sample_template(), handler);
    ASSERT_TRUE(host.modeless_open());
    EXPECT_EQ(host.modeless()->text(edit_value), "5.0");
    host.play_on_modeless({"type 7 in 140"});
    EXPECT_TRUE(host.modeless_open());
    host.play_on_modeless({"press 136"});
    EXPECT_FALSE(host.modeless_open());
    EXPECT_FLOAT_EQ(handler.accepted, 7.f);
    host.close_modeless();
    EXPECT_EQ(host.modeless(), nullptr);
}

constexpr int name_drop_down = 340;
constexpr int name_listed = 341;
constexpr int name_limit = 25;

dialog_template names_template() {
    dialog_template t;
    t.name = "Names";
    t.caption = "Names";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        {name_drop_down, dialog_control::combo_box, "", 10, 10, 80, 60},
        {name_listed, dialog_control::combo_box_listed, "", 100, 10, 80, 60},
        {button_ok, dialog_control::default_push_button, "OK", 10, 80, 40, 14},
    };
    return t;
}

// Fills both name boxes and records, at each report, what a handler reads from them.
struct names_handler : dialog_handler {
    std::vector<std::pair<int, std::string>> reads;  // selection and text of the box reported
    void on_init(dialog_controls& d) override {
        for (int box : {name_drop_down, name_listed}) {
            for (const char* name : {"Unnamed", "Left front", "Right front", "Center"}) d.add_item(box, name);
            d.set_text_limit(box, name_limit);
        }
    }
    void on_command(dialog_controls& d, int control) override {
        if (control == button_ok || control == dialog_cancel_command) {
            d.end_dialog(control);
            return;
        }
        reads.emplace_back(d.selected_item(control), d.text(control));
    }
};

// Both kinds of combo box play alike: a selected entry is what text() gives, typing leaves no
// entry selected and is cut to the box's limit, and a choice reports the box.
TEST(scripted_dialog_host, combo_boxes_type_and_select) {
    for (int box : {name_drop_down, name_listed}) {
        SCOPED_TRACE(box);
        const std::string n = std::to_string(box);
        scripted_dialog_host host;
        names_handler handler;
        std::vector<std::pair<int, std::string>> seen;
        auto look = [&](scripted_controls& c) { seen.emplace_back(c.selected_item(box), c.text(box)); };
        host.expect("Names", {look, "select 3 in " + n, look, "type Rear height channel, left side in " + n, look,
                              "select 1 in " + n, "type  in " + n, look, "press 136"});
        EXPECT_EQ(host.run_modal(names_template(), handler), button_ok);
        const std::vector<std::pair<int, std::string>> expected_seen = {
            {-1, ""}, {3, "Center"}, {-1, "Rear height channel, left"}, {-1, ""}};
        EXPECT_EQ(seen, expected_seen);
        const std::vector<std::pair<int, std::string>> expected_reads = {{3, "Center"}, {1, "Left front"}};
        EXPECT_EQ(handler.reads, expected_reads);
        EXPECT_EQ(host.last_run().controls.at(box).text, "");
    }
}

// What the handler does to a combo box: set_text is typed text and clears the selection;
// selecting puts the entry in the line and selecting none empties it; clearing the entries
// empties the line too.
TEST(scripted_dialog_host, combo_box_handler_calls) {
    for (int box : {name_drop_down, name_listed}) {
        SCOPED_TRACE(box);
        scripted_dialog_host host;
        names_handler handler;
        std::vector<std::string> seen;
        host.expect("", {[&](scripted_controls& c) {
                             c.select_item(box, 2);
                             seen.push_back(c.state(box).text);
                             c.set_text(box, "An unusually long loudspeaker name");
                             seen.push_back(c.text(box) + "|" + std::to_string(c.selected_item(box)));
                             c.select_item(box, 1);
                             c.select_item(box, 7);
                             seen.push_back(c.text(box) + "|" + std::to_string(c.selected_item(box)));
                             c.select_item(box, 0);
                             c.clear_items(box);
                             seen.push_back(c.text(box) + "|" + std::to_string(c.items(box).size()));
                         },
                         "press 136"});
        host.run_modal(names_template(), handler);
        EXPECT_EQ(seen, (std::vector<std::string>{"Right front", "An unusually long loudspe|-1", "|-1", "|0"}));
    }
}

}  // namespace
}  // namespace tessaly
