#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/save_results.h"
#include "resources/drawmenu.h"
#include "resources/save_results_dialogs.h"
#include "support/scripted_common_dialogs.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

const char* const options_dialog = "Save results";
const char* const chosen_name = "/home/listener/run.txt";

// A step that looks at the controls in the middle of a script.
dialog_step inspect(std::function<void(scripted_controls&)> look) { return dialog_step(std::move(look)); }

// The "Save all results and configuration" dialog, opened with no unsaved results so that
// Save goes straight to it.
class save_options_test : public ::testing::Test {
protected:
    void open_with(dialog_script steps) {
        dialogs_.expect(options_dialog, std::move(steps));
        saver_.save_results_command();
        ASSERT_EQ(dialogs_.runs().size(), 1u);
        ASSERT_EQ(dialogs_.runs()[0].name, options_dialog);
        ASSERT_TRUE(dialogs_.runs()[0].ended_by_handler);
    }
    bool checked_at_close(int control) const { return dialogs_.last_run().controls.at(control).checked; }

    std::atomic<int32_t> unsaved_{0};
    scripted_message_boxes boxes_;
    scripted_dialog_host dialogs_;
    scripted_common_dialogs common_;
    save_results saver_{unsaved_, boxes_, dialogs_, common_};
};

// The templates carry the names, captions and controls the handlers work on.
TEST(save_results_templates, templates_have_their_controls) {
    struct row {
        const dialog_template* t;
        const char* name;
        const char* caption;
        std::vector<int> controls;
    };
    const row rows[] = {
        {&file_save_after_template(),
         "File save after",
         "Save results",
         {ctl_save_after_previous_run, ctl_save_after_next_run_options, ctl_save_after_ok, ctl_save_after_cancel}},
        {&save_results_template(),
         "Save results",
         "Save all results and configuration",
         {ctl_save_results_yes, ctl_save_results_no, ctl_save_results_set_filename, ctl_save_results_ok,
          ctl_save_results_name}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.t->name, r.name);
        EXPECT_EQ(r.t->caption, r.caption);
        for (int id : r.controls) {
            const auto found = std::count_if(r.t->controls.begin(), r.t->controls.end(),
                                             [id](const dialog_control& c) { return c.id == id; });
            EXPECT_EQ(found, 1) << "control " << id;
        }
    }
    const auto& question = file_save_after_template().controls;
    EXPECT_TRUE(std::any_of(question.begin(), question.end(), [](const dialog_control& c) {
        return c.type == dialog_control::static_text && c.text == "Do you want to:";
    }));
    const auto& options = save_results_template().controls;
    EXPECT_TRUE(std::any_of(options.begin(), options.end(), [](const dialog_control& c) {
        return c.type == dialog_control::group_box && c.text == "Save results?";
    }));
}

// On opening, "&Yes" stands for a named file for the next run and "&No" for every other
// mode; the name is shown. Opening changes no mode.
TEST_F(save_options_test, opening_shows_the_mode_and_the_name) {
    struct row {
        const char* name;
        int32_t mode;
        bool yes;
    };
    const row rows[] = {
        {"none", results_mode_none, false},
        {"named", results_mode_named, true},
        {"temporary", results_mode_temporary, false},
        {"saved", results_mode_saved, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        save_results saver(unsaved_, boxes_, dialogs, common_);
        saver.state().results_file_mode = r.mode;
        saver.state().results_file_name = chosen_name;
        bool yes = !r.yes, no = r.yes;
        std::string shown;
        dialogs.expect(options_dialog, {inspect([&](scripted_controls& c) {
                                            yes = c.checked(ctl_save_results_yes);
                                            no = c.checked(ctl_save_results_no);
                                            shown = c.text(ctl_save_results_name);
                                        }),
                                        "press 1"});
        saver.save_results_command();
        EXPECT_EQ(yes, r.yes);
        EXPECT_EQ(no, !r.yes);
        EXPECT_EQ(shown, chosen_name);
        EXPECT_EQ(saver.state().results_file_mode, r.mode);
    }
}

// "&Yes" while the name is "No name set" asks for a file first; cancelling leaves "&Yes"
// unselected and the mode unchanged.
TEST_F(save_options_test, yes_without_a_name_and_cancelled_changes_nothing) {
    common_.answer_save(std::nullopt);
    open_with({"check 6", "press 1"});
    EXPECT_EQ(common_.save_requests().size(), 1u);
    EXPECT_FALSE(checked_at_close(ctl_save_results_yes));
    EXPECT_TRUE(checked_at_close(ctl_save_results_no));
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_none);
    EXPECT_EQ(saver_.state().results_file_name, "No name set");
    EXPECT_TRUE(boxes_.shown().empty());
}

// "&Yes" while the name is "No name set" and a file chosen: mode 1, "&Yes", and the name
// shown straight after the press.
TEST_F(save_options_test, yes_without_a_name_takes_the_chosen_file) {
    common_.answer_save(chosen_name);
    std::string shown_after_yes;
    open_with({"check 6", inspect([&](scripted_controls& c) { shown_after_yes = c.text(ctl_save_results_name); }),
               "press 1"});
    EXPECT_TRUE(checked_at_close(ctl_save_results_yes));
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_named);
    EXPECT_EQ(saver_.state().results_file_name, chosen_name);
    EXPECT_EQ(shown_after_yes, chosen_name);
}

// "&Yes" with a name already chosen asks nothing.
TEST_F(save_options_test, yes_with_a_name_asks_nothing) {
    saver_.state().results_file_name = chosen_name;
    open_with({"check 6", "press 1"});
    EXPECT_TRUE(common_.save_requests().empty());
    EXPECT_TRUE(checked_at_close(ctl_save_results_yes));
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_named);
}

// "&No" always means mode 0.
TEST_F(save_options_test, no_sets_mode_zero) {
    saver_.state().results_file_name = chosen_name;
    saver_.state().results_file_mode = results_mode_named;
    open_with({"check 7", "press 1"});
    EXPECT_TRUE(checked_at_close(ctl_save_results_no));
    EXPECT_FALSE(checked_at_close(ctl_save_results_yes));
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_none);
}

// "Set &filename" changes the name; just after a save (mode -1) it also selects "&Yes" for
// the next run, in any other mode it leaves the mode alone; a cancel changes nothing.
TEST_F(save_options_test, set_filename_by_mode) {
    struct row {
        const char* name;
        int32_t mode;
        std::optional<std::string> answer;
        int32_t mode_after;
        std::string name_after;
    };
    const row rows[] = {
        {"after_a_save", results_mode_saved, chosen_name, results_mode_named, chosen_name},
        {"no_file", results_mode_none, chosen_name, results_mode_none, chosen_name},
        {"temporary", results_mode_temporary, chosen_name, results_mode_temporary, chosen_name},
        {"named", results_mode_named, chosen_name, results_mode_named, chosen_name},
        {"after_a_save_cancelled", results_mode_saved, std::nullopt, results_mode_saved, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_common_dialogs common;
        save_results saver(unsaved_, boxes_, dialogs, common);
        saver.state().results_file_mode = r.mode;
        saver.state().results_file_name = "";
        common.answer_save(r.answer);
        std::string shown_after;
        dialogs.expect(
            options_dialog,
            {"press 500", inspect([&](scripted_controls& c) { shown_after = c.text(ctl_save_results_name); }),
             "press 1"});
        saver.save_results_command();
        ASSERT_EQ(dialogs.runs().size(), 1u);
        EXPECT_EQ(saver.state().results_file_mode, r.mode_after);
        EXPECT_EQ(saver.state().results_file_name, r.name_after);
        EXPECT_EQ(dialogs.last_run().controls.at(ctl_save_results_yes).checked, r.mode_after == results_mode_named);
        EXPECT_EQ(shown_after, r.name_after);
    }
}

// Only "&OK" closes the dialog: there is nothing to cancel, and Escape does nothing.
TEST_F(save_options_test, only_ok_closes) {
    dialogs_.expect(options_dialog, {"cancel"});
    saver_.save_results_command();
    ASSERT_EQ(dialogs_.runs().size(), 1u);
    EXPECT_FALSE(dialogs_.last_run().ended_by_handler);
    dialogs_.expect(options_dialog, {"cancel", "press 1"});
    saver_.save_results_command();
    EXPECT_TRUE(dialogs_.last_run().ended_by_handler);
    EXPECT_EQ(dialogs_.last_run().result, ctl_save_results_ok);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Radio buttons that will not take a selection, standing in for a control that fails.
class refusing_controls final : public scripted_controls {
public:
    refusing_controls(const dialog_template& t, std::set<int> stuck) : scripted_controls(t), stuck_(std::move(stuck)) {}
    void set_checked(int control, bool on) override {
        if (!stuck_.count(control)) scripted_controls::set_checked(control, on);
    }

private:
    std::set<int> stuck_;
};

class refusing_dialog_host final : public dialog_host {
public:
    refusing_dialog_host(std::set<int> stuck, dialog_script script)
        : stuck_(std::move(stuck)), script_(std::move(script)) {}
    int run_modal(const dialog_template& t, dialog_handler& handler) override {
        refusing_controls controls(t, stuck_);
        handler.on_init(controls);
        std::vector<std::string> refused;
        for (const dialog_step& step : script_) {
            if (controls.ended()) break;
            scripted_dialog_host::play(controls, handler, step, refused);
        }
        return controls.result();
    }
    void show_modeless(const dialog_template&, dialog_handler&) override {}
    void close_modeless() override {}

private:
    std::set<int> stuck_;
    dialog_script script_;
};

// A radio button that will not take the selection is reported with the number of the
// command that tried: 3 for "&Yes", 4 for "&No", 5 for "Set &filename".
TEST_F(save_options_test, radio_button_that_fails_is_reported) {
    struct row {
        const char* name;
        const char* press;
        int32_t mode;  // one in which the press selects a radio button
        int stuck;
        const char* text;
        bool asks_for_a_name;  // the press opens the file dialog
    };
    const row rows[] = {
        {"yes", "press 6", results_mode_none, ctl_save_results_yes, "Radio button check problem 3", false},
        {"no", "press 7", results_mode_named, ctl_save_results_no, "Radio button check problem 4", false},
        {"set_filename", "press 500", results_mode_saved, ctl_save_results_yes, "Radio button check problem 5", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        refusing_dialog_host dialogs({r.stuck}, {r.press, "press 1"});
        scripted_common_dialogs common;
        scripted_message_boxes boxes;
        save_results saver(unsaved_, boxes, dialogs, common);
        saver.state().results_file_name = chosen_name;
        saver.state().results_file_mode = r.mode;
        if (r.asks_for_a_name) common.answer_save(chosen_name);
        boxes.expect(r.text);
        saver.save_results_command();
        const std::vector<message_box_request> shown = boxes.requests();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.text);
        EXPECT_EQ(shown[0].caption, "Stop!");
    }
}

}  // namespace
}  // namespace tessaly
