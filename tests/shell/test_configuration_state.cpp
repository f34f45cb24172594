// The configuration's own state in the window: whether it is saved (and the questions of Exit
// and Load when it is not), the file the title and the printed header name, and the end of
// the wizard report once the configuration is no longer the wizard's.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "shell/configuration_commands.h"
#include "shell/shell_fixture.h"

namespace tessaly::testing {
namespace {

constexpr const char* results_question = "Your results have not been saved, exit program?";

class configuration_state_test : public shell_test {
protected:
    void SetUp() override { start(); }

    // The Stereo wizard in a 6 x 4.5 x 2.7 m room.
    void make_stereo_wizard_configuration() {
        script_new_configuration(wizard_stereo);
        window->on_command(cmd_new_configuration);
        ASSERT_EQ(state().wizard_used, wizard_stereo);
        platform.boxes.clear();
    }

    // Exit answered No at whatever it asks; the texts it asked.
    std::vector<std::string> exit_questions() {
        platform.boxes.clear();
        platform.boxes.answer(box_answer::no);
        platform.window.choose(menu_file, cmd_exit);
        return platform.boxes.texts();
    }

    void save_as(const std::string& path) {
        platform.common.answer_save(path);
        platform.window.choose(menu_file, cmd_save_configuration);
    }

    // What the first printed page's header says on its second line, the configuration file's.
    std::string printed_file_line() {
        platform.dialogs.expect("Print screens", {"check 304", "press 1"});
        auto printer = platform.common.answer_print_with_new_device();
        platform.window.choose(menu_file, cmd_print);
        if (printer->pages() == 0) return "(nothing printed)";
        const std::vector<std::string> texts = printer->page(0).text_strings();
        return texts.size() < 2 ? "(no header)" : texts[1];
    }

    // The one box shown so far is a Yes/No question with No the default, as every question
    // whose Yes loses or risks the user's work is.
    void expect_only_question(const std::string& text, const char* caption, box_icon icon) {
        const auto asked = platform.boxes.requests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, text);
        EXPECT_EQ(asked[0].caption, caption);
        EXPECT_EQ(asked[0].icon, icon);
        EXPECT_EQ(asked[0].buttons, box_buttons::yes_no);
        EXPECT_EQ(asked[0].default_answer, box_answer::no);
    }

    // A configuration the loader refuses: the listener may stand above the ceiling.
    void raise_listener_above_the_ceiling() {
        state().record.listener.maximum[2] = state().record.room_dimensions[2] + 1.0f;
        copy_configuration_to_engine(state().record, state().eng().work);
    }
};

// A fresh start on the built-in configuration counts as saved: Exit asks nothing.
TEST_F(configuration_state_test, the_built_in_configuration_counts_as_saved) {
    EXPECT_FALSE(configuration_unsaved(state()));
    platform.window.choose(menu_file, cmd_exit);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_TRUE(platform.window.destroyed());
}

// Every kind of change to what the configuration file holds makes Exit ask about the
// configuration: the question's words, caption and buttons; No keeps the window, and a Save
// afterwards settles it again.
TEST_F(configuration_state_test, every_change_makes_exit_ask) {
    struct row {
        const char* name;
        std::function<void()> change;
    };
    const row rows[] = {
        {"a switch of the Define menu",
         [this] {
             platform.boxes.answer(box_answer::yes);
             platform.window.choose(menu_define, cmd_repeatable_starts);
         }},
        {"a settings dialog",
         [this] {
             platform.dialogs.expect("Number of solutions", {"scroll 130 line_up", "press 1"});
             platform.window.choose(menu_define, cmd_number_of_solutions);
         }},
        {"a name added to the list",
         [this] {
             set_speaker_name(state().names(), 9, "Added name");
             state().names().speaker_name_count = 10;
         }},
        {"the record", [this] { state().record.room_dimensions[0] += 0.5f; }},
        {"a wizard", [this] { make_stereo_wizard_configuration(); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        r.change();
        platform.boxes.clear();
        platform.boxes.answer(box_answer::no);
        platform.window.choose(menu_file, cmd_exit);
        expect_only_question("Your configuration has not been saved, continue?", "Exiting program", box_icon::none);
        EXPECT_FALSE(platform.window.destroyed());
        save_as(dir.file("settled.roi"));
        EXPECT_FALSE(configuration_unsaved(state()));
    }
    platform.boxes.clear();
    platform.window.choose(menu_file, cmd_exit);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_TRUE(platform.window.destroyed());
}

// With both an unsaved configuration and unsaved results Exit asks about the configuration
// first; No there ends the exit before the results question, Yes goes on to it.
TEST_F(configuration_state_test, exit_asks_about_the_configuration_before_the_results) {
    state().record.room_dimensions[1] += 0.25f;
    state().shared.results_unsaved = 1;
    EXPECT_EQ(exit_questions(), std::vector<std::string>{configuration_unsaved_text});
    EXPECT_FALSE(platform.window.destroyed());
    EXPECT_EQ(state().shared.results_unsaved.load(), 1);

    platform.boxes.clear();
    platform.boxes.answer({box_answer::yes, box_answer::yes});
    platform.window.choose(menu_file, cmd_exit);
    EXPECT_EQ(platform.boxes.texts(), (std::vector<std::string>{configuration_unsaved_text, results_question}));
    EXPECT_TRUE(platform.window.destroyed());
}

// Load over an unsaved configuration asks first: No shows no file dialog and changes nothing;
// Yes loads, and the loaded configuration counts as saved.
TEST_F(configuration_state_test, load_asks_about_an_unsaved_configuration) {
    const std::string path = dir.file("room.roi");
    save_as(path);
    state().record.room_dimensions[0] += 1.0f;
    const float edited = state().record.room_dimensions[0];

    platform.boxes.answer(box_answer::no);
    platform.window.choose(menu_file, cmd_load_configuration);
    expect_only_question("Your configuration has not been saved, continue?", "Loading configuration", box_icon::none);
    EXPECT_TRUE(platform.common.open_requests().empty());
    EXPECT_EQ(state().record.room_dimensions[0], edited);

    platform.boxes.answer(box_answer::yes);
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_NE(state().record.room_dimensions[0], edited);
    EXPECT_FALSE(configuration_unsaved(state()));
    EXPECT_EQ(platform.boxes.pending_answers(), 0);
}

// After New Configuration the title says so exactly and the header's file line is empty,
// though a file was saved before; the wizard's configuration is unsaved before any edit.
TEST_F(configuration_state_test, new_configuration_names_no_file) {
    save_as(dir.file("earlier.roi"));
    make_stereo_wizard_configuration();
    EXPECT_EQ(platform.window.title(), "Tessaly: new configuration");
    EXPECT_TRUE(configuration_unsaved(state()));
    EXPECT_EQ(printed_file_line(), "");
}

// The title and the header name the file last loaded or saved; a failed Save or Load changes
// neither, while both dialogs start from the failed path next time.
TEST_F(configuration_state_test, failed_load_or_save_keeps_the_name) {
    const std::string good = dir.file("good.roi");
    save_as(good);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + good);
    EXPECT_EQ(printed_file_line(), good);

    const std::string unwritable = dir.app_directory() + "missing-folder/room.roi";
    platform.boxes.expect("Can not write file " + unwritable);
    save_as(unwritable);
    const std::string unreadable = dir.file("nowhere.roi");
    platform.common.answer_open(unreadable);
    platform.boxes.expect("Can not open file " + unreadable);
    platform.window.choose(menu_file, cmd_load_configuration);
    ASSERT_EQ(platform.boxes.shown().size(), 2u);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + good);
    EXPECT_EQ(printed_file_line(), good);
    EXPECT_FALSE(configuration_unsaved(state()));

    platform.common.answer_save(std::nullopt);
    platform.window.choose(menu_file, cmd_save_configuration);
    EXPECT_EQ(platform.common.save_requests().back().initial_name, unreadable);

    const std::string other = dir.file("other.roi");
    std::filesystem::copy_file(good, other);
    platform.common.answer_open(other);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + other);
    EXPECT_EQ(printed_file_line(), other);
}

// Loading a file ends the wizard report: the wizard item is grayed again and the screen that
// showed the report shows the configuration.
TEST_F(configuration_state_test, load_ends_the_wizard_report) {
    const std::string path = dir.file("plain.roi");
    save_as(path);
    make_stereo_wizard_configuration();
    ASSERT_EQ(state().view_mode, cmd_view_wizard_info);
    ASSERT_TRUE(platform.window.item_enabled(menu_view, cmd_view_wizard_info));

    platform.boxes.answer(box_answer::yes);
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_EQ(state().wizard_used, 0);
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_view_wizard_info));
    EXPECT_EQ(state().view_mode, cmd_view_configuration);
}

// A change through a dialog of the Define menu or through Whole Configuration ends the wizard
// report; a dialog cancelled, or a pass through Whole Configuration that changes nothing,
// leaves it.
TEST_F(configuration_state_test, define_dialogs_end_the_report_only_by_a_change) {
    const std::string next = "press " + std::to_string(ctl_define_next);
    // The Stereo wizard's chain after the room dialog: one loudspeaker of each kind.
    const std::vector<const char*> chain = {"Listener limits", "Number of loudspeakers", "Independent driver limits",
                                            "dependent driver position"};
    struct row {
        const char* name;
        int command;
        const char* dialog;
        dialog_script script;
        bool ends_the_report;
    };
    const row rows[] = {
        {"number of solutions cancelled",
         cmd_number_of_solutions,
         "Number of solutions",
         {"scroll 130 line_up", "press 2"},
         false},
        {"whole configuration unchanged", cmd_whole_configuration, "Room dimensions", {next}, false},
        {"stereo constraints changed",
         cmd_stereo_constraints,
         "Stereo constraints",
         {"type 1.2 in 200", "press 1"},
         true},
        {"number of solutions changed",
         cmd_number_of_solutions,
         "Number of solutions",
         {"scroll 130 line_up", "press 1"},
         true},
        {"whole configuration with a longer room",
         cmd_whole_configuration,
         "Room dimensions",
         {"type 6.5 in 140", next},
         true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        make_stereo_wizard_configuration();
        platform.dialogs.expect(r.dialog, r.script);
        if (r.command == cmd_whole_configuration)
            for (const char* name : chain) platform.dialogs.expect(name, {next});
        window->on_command(r.command);
        EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
        EXPECT_EQ(state().wizard_used, r.ends_the_report ? 0 : wizard_stereo);
        EXPECT_EQ(platform.window.item_enabled(menu_view, cmd_view_wizard_info), !r.ends_the_report);
    }
}

// A refused file's message keeps "Incorrect file format" as its first line and gives the
// batch tool's reason on the second.
TEST_F(configuration_state_test, load_refusal_gives_the_reason) {
    raise_listener_above_the_ceiling();
    const std::string path = dir.file("above.roi");
    ASSERT_TRUE(save_configuration_file(path, current_file_data()));
    configuration_file_data scratch;
    std::string reason;
    ASSERT_EQ(load_configuration_file(path, scratch, &reason), load_result::incorrect_format);
    ASSERT_NE(reason.find("outside the room"), std::string::npos) << reason;

    count_configuration_as_saved();
    platform.common.answer_open(path);
    platform.boxes.expect("Incorrect file format\n" + reason);
    platform.window.choose(menu_file, cmd_load_configuration);
    const auto shown = platform.boxes.requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Incorrect file format\n" + reason);
    EXPECT_EQ(shown[0].caption, "Failed to read configuration file");
    EXPECT_EQ(shown[0].icon, box_icon::information);
}

// Saving a configuration the loader would refuse warns first, with the reason: No (the
// default) saves nothing and asks for no file; Yes saves it and names it in the title.
TEST_F(configuration_state_test, saving_an_unloadable_configuration_warns) {
    raise_listener_above_the_ceiling();
    std::string reason;
    configuration_file_data scratch;
    ASSERT_EQ(decode_configuration(configuration_bytes(state()), scratch, &reason), load_result::incorrect_format);

    platform.boxes.answer(box_answer::no);
    platform.window.choose(menu_file, cmd_save_configuration);
    expect_only_question("This configuration can not be loaded again:\n" + reason + "\nSave it anyway?",
                         "Saving configuration", box_icon::warning);
    EXPECT_TRUE(platform.common.save_requests().empty());
    EXPECT_TRUE(configuration_unsaved(state()));

    const std::string path = dir.file("anyway.roi");
    platform.boxes.answer(box_answer::yes);
    save_as(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(platform.window.title(), "Tessaly: " + path);
    EXPECT_FALSE(configuration_unsaved(state()));
}

}  // namespace
}  // namespace tessaly::testing
