// "&New Configuration..." and "&Whole Configuration..." in the window, on the scripted
// platform: the views and the menu item they leave, and a configuration made with each
// wizard saved, loaded back byte for byte and optimised by the batch tool.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "define/define_state.h"
#include "shell/shell_fixture.h"

namespace tessaly::testing {
namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The batch tool's exit status and what it printed on stdout.
struct batch_result {
    int status = -1;
    std::string out;
};

batch_result run_batch(const std::string& arguments) {
    const std::string command = std::string(TESSALY_BIN_DIR) + "/tessaly-batch " + arguments + " 2>/dev/null";
    batch_result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) r.out += buffer;
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class define_commands_test : public shell_test {
protected:
    void SetUp() override { start(); }
};

// Cancelling at the question goes back to the screen shown before, with nothing changed.
TEST_F(define_commands_test, cancelled_at_the_question_keeps_the_screen) {
    window->on_command(cmd_view_error);
    const room_configuration before = state().record;
    platform.boxes.answer(box_answer::cancel);
    window->on_command(cmd_new_configuration);
    EXPECT_EQ(state().view_mode, cmd_view_error);
    EXPECT_EQ(before, state().record);
    EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
}

// A wizard leaves the wizard-information view with its menu item enabled; a definition
// without one leaves the configuration view with the item grayed.
TEST_F(define_commands_test, views_and_the_wizard_item_after_a_definition) {
    script_new_configuration(wizard_five_matched);
    window->on_command(cmd_new_configuration);
    EXPECT_EQ(state().view_mode, cmd_view_wizard_info);
    EXPECT_EQ(state().wizard_used, wizard_five_matched);
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_view_wizard_info));
    EXPECT_EQ(state().record.independent_count, 1);
    EXPECT_EQ(state().record.dependent_count, 4);
    EXPECT_EQ(state().eng().work.dependent_count, 4);

    // "&Whole Configuration..." cancelled in its room dialog: the configuration view.
    platform.dialogs.expect("Room dimensions", {"press " + std::to_string(ctl_define_cancel)});
    platform.boxes.answer(box_answer::ok);
    window->on_command(cmd_whole_configuration);
    EXPECT_EQ(state().view_mode, cmd_view_configuration);
    EXPECT_EQ(state().record.dependent_count, 4);
    EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
}

// Every wizard's configuration is saved, loads back to the same bytes, and the batch tool
// optimises it to the end.
TEST_F(define_commands_test, each_wizards_configuration_saves_loads_and_runs) {
    for (int choice = wizard_stereo; choice <= wizard_dipole_surrounds; ++choice) {
        SCOPED_TRACE(choice);
        script_new_configuration(choice);
        window->on_command(cmd_new_configuration);
        ASSERT_EQ(state().wizard_used, choice);

        const std::string saved = dir.file("wizard" + std::to_string(choice) + ".roi");
        const std::string again = dir.file("again" + std::to_string(choice) + ".roi");
        platform.common.answer_save(saved);
        window->on_command(cmd_save_configuration);
        platform.common.answer_open(saved);
        window->on_command(cmd_load_configuration);
        platform.common.answer_save(again);
        window->on_command(cmd_save_configuration);
        ASSERT_TRUE(std::filesystem::exists(saved));
        EXPECT_TRUE(file_bytes(saved) == file_bytes(again)) << "the loaded configuration saved differently";

        const batch_result r = run_batch("--config " + saved + " --data-dir " + state().app_directory +
                                         " --repeatable --quiet --solutions 1 --results " +
                                         dir.file("results" + std::to_string(choice) + ".txt"));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Optimization has finished"), std::string::npos) << r.out;
    }
    EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
    EXPECT_EQ(platform.boxes.unscripted(), 0);
}

// A wizard's configuration for a room too narrow for its boxes could not be loaded again:
// saving it warns first, and the default No asks for no file and writes none.
TEST_F(define_commands_test, narrow_rooms_wizard_configuration_warns_before_saving) {
    script_new_configuration(wizard_stereo, "1.2");
    // The wizard's own warnings, as the 1.2 m room leaves the loudspeaker no room across it.
    platform.boxes.expect("Independent loudspeaker 1 limits lie outside the room (y)");
    platform.boxes.expect("Independent loudspeaker 1 limits have their minimum above their maximum");
    window->on_command(cmd_new_configuration);
    ASSERT_EQ(state().wizard_used, wizard_stereo);
    const std::size_t before = platform.boxes.requests().size();

    platform.boxes.expect("This configuration can not be loaded again:\n");
    window->on_command(cmd_save_configuration);
    const auto shown = platform.boxes.requests();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().caption, "Saving configuration");
    EXPECT_EQ(shown.back().text.rfind("This configuration can not be loaded again:\n", 0), 0u) << shown.back().text;
    EXPECT_EQ(shown.back().default_answer, box_answer::no);
    EXPECT_TRUE(platform.common.save_requests().empty());
    EXPECT_EQ(platform.window.title(), "Tessaly: new configuration");
}

}  // namespace
}  // namespace tessaly::testing
