/*
 * Drives the Save and Load configuration commands of the File menu through the fixture's scripted
 * platform. A test starts the window, queues the path or cancellation its file dialog will return
 * and any message box answer, then chooses the menu command. It then checks the dialog requests,
 * the message boxes, the title, the files on disk and the program state. The answers have to be
 * queued before the command is chosen, because the command has run to its end when the checks
 * begin. Tests that need a file with particular contents write it with save_configuration_file or
 * write_file and load it through the menu.
 */
#include <filesystem>

#include "config/configuration_file.h"
#include "shell/configuration_commands.h"
#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using test::read_file;
using test::write_file;
using testing::shell_test;

// The save dialog has its title, filter, extension and overwrite question; the load dialog
// requires an existing file.
TEST_F(shell_test, file_dialog_requests) {
    start();
    // An empty optional is the user cancelling the dialog; the request is still recorded, so its
    // fields can be checked without touching a file.
    platform.common.answer_save(std::nullopt);
    platform.common.answer_open(std::nullopt);
    platform.window.choose(menu_file, cmd_save_configuration);
    platform.window.choose(menu_file, cmd_load_configuration);
    // These stop the test on a wrong count, since the references below index the first element of
    // each list.
    ASSERT_EQ(platform.common.save_requests().size(), 1u);
    ASSERT_EQ(platform.common.open_requests().size(), 1u);
    const file_dialog_request& save = platform.common.save_requests()[0];
    const file_dialog_request& load = platform.common.open_requests()[0];
    EXPECT_EQ(save.title, "Save configuration filename");
    EXPECT_EQ(load.title, "Load configuration filename");
    for (const file_dialog_request* r : {&save, &load}) {
        EXPECT_EQ(r->filter_name, "Special configuration file format (*.roi)");
        EXPECT_EQ(r->filter_pattern, "*.roi");
        EXPECT_EQ(r->default_extension, "roi");
        // No path has been chosen since start-up, so there is no name to offer yet.
        EXPECT_EQ(r->initial_name, "");
        // The fixture reports the current directory without its last character, while the folder
        // expected here is the full form with it.
        EXPECT_EQ(r->initial_folder, dir.app_directory());
    }
    EXPECT_TRUE(save.overwrite_prompt);
    EXPECT_TRUE(load.must_exist);
}

// Cancelling either dialog changes nothing: no file, no message, the title as it was.
TEST_F(shell_test, cancelled_dialogs_change_nothing) {
    start();
    const room_configuration before = state().record;
    platform.common.answer_save(std::nullopt);
    platform.common.answer_open(std::nullopt);
    platform.window.choose(menu_file, cmd_save_configuration);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_TRUE(platform.boxes.shown().empty());
    // Start-up leaves the scripted window's title empty, so an empty title shows that neither
    // command set one.
    EXPECT_EQ(platform.window.title(), "");
    EXPECT_EQ(state().record.room_dimensions[0], before.room_dimensions[0]);
    // The three entries are the shipped files the fixture copied in; a fourth would mean a
    // cancelled command wrote something.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.app_directory()), {}), 3);
}

// Both dialogs start from the path last chosen in either of them.
TEST_F(shell_test, dialogs_share_the_remembered_path) {
    start();
    const std::string saved = dir.file("first.roi");
    platform.common.answer_save(saved);
    platform.window.choose(menu_file, cmd_save_configuration);
    platform.common.answer_open(std::nullopt);
    platform.window.choose(menu_file, cmd_load_configuration);
    // The load dialog has not been used before, so this name can only come from the save.
    EXPECT_EQ(platform.common.open_requests().back().initial_name, saved);
    platform.common.answer_save(std::nullopt);
    platform.window.choose(menu_file, cmd_save_configuration);
    // The cancelled load in between must not clear or replace the remembered path.
    EXPECT_EQ(platform.common.save_requests().back().initial_name, saved);
}

// Saving writes the 3256-byte file and names it in the title; loading it back over edits, once
// the user agrees to lose them, reproduces the saved state, and saving again reproduces the
// file byte for byte.
TEST_F(shell_test, save_then_load_round_trip) {
    start();
    const std::string path = dir.file("room.roi");
    platform.common.answer_save(path);
    platform.window.choose(menu_file, cmd_save_configuration);
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(configuration_file_size));
    EXPECT_EQ(platform.window.title(), "Tessaly: " + path);
    const std::string first = read_file(path);

    // The edits touch both the record and the names, so the load has to restore both parts. They
    // also make the configuration differ from the saved one, which is why the load asks a question
    // and needs the Yes queued below.
    const float saved_length = state().record.room_dimensions[0];
    state().record.room_dimensions[0] = saved_length + 1.0f;
    state().names().speaker_name_count = 12;
    platform.boxes.answer(box_answer::yes);
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_EQ(platform.boxes.texts(), std::vector<std::string>{configuration_unsaved_text});
    EXPECT_EQ(state().record.room_dimensions[0], saved_length);
    // The engine works on its own copy of the room, which must agree with the record after a load.
    EXPECT_EQ(state().eng().work.room_dimensions[0], saved_length);
    EXPECT_EQ(state().names().speaker_name_count, reserved_names);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + path);

    const std::string again = dir.file("again.roi");
    platform.common.answer_save(again);
    platform.window.choose(menu_file, cmd_save_configuration);
    // Comparing whole files covers the fields not checked one by one above.
    EXPECT_EQ(read_file(again), first);
}

// Loading sets the check marks of 607, 608 and 611 from the file's switches and redraws,
// and leaves view_mode as it was.
TEST_F(shell_test, load_sets_the_switch_checks) {
    start();
    state().view_mode = cmd_view_configuration;
    // Starting from the current state keeps the rest of the file acceptable to the loader, so only
    // the three switches differ. The state itself is not edited, so the load asks no question.
    configuration_file_data data;
    data.room = state().record;
    data.settings = state().eng().settings;
    data.names = state().names();
    // One switch is off and two are on, so setting all the marks alike would fail the checks.
    data.settings.extreme_starts = 0;
    data.settings.repeatable_starts = 1;
    data.settings.frequency_based_modal = 1;
    const std::string path = dir.file("switches.roi");
    ASSERT_TRUE(save_configuration_file(path, data));

    // Taken just before the load, so redraws from start-up do not count.
    const int invalidations = platform.window.invalidations();
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_FALSE(bar_checked(menu_define, cmd_extreme_starts));
    EXPECT_TRUE(bar_checked(menu_define, cmd_repeatable_starts));
    EXPECT_TRUE(bar_checked(menu_define, cmd_frequency_based_modal));
    EXPECT_EQ(state().eng().settings.extreme_starts, 0);
    EXPECT_EQ(state().eng().settings.frequency_based_modal, 1);
    EXPECT_GT(platform.window.invalidations(), invalidations);
    EXPECT_EQ(state().view_mode, cmd_view_configuration);
}

// The constraints of the file replace both copies: the record's and the engine's.
TEST_F(shell_test, load_replaces_both_constraint_copies) {
    start();
    configuration_file_data data;
    data.room = state().record;
    data.settings = state().eng().settings;
    data.names = state().names();
    data.room.constraints.min_distance_enabled = 1;
    // 1.25 is exact in binary floating point, so the comparisons below can ask for equality.
    data.room.constraints.min_distance = 1.25f;
    const std::string path = dir.file("constraints.roi");
    ASSERT_TRUE(save_configuration_file(path, data));
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_EQ(state().record.constraints.min_distance, 1.25f);
    EXPECT_EQ(state().eng().work.constraints.min_distance, 1.25f);
    EXPECT_EQ(state().eng().work.constraints.min_distance_enabled, 1);
}

// A file one byte short is refused with its message, the loader's reason on its second line;
// record, names and title stay.
TEST_F(shell_test, short_file_refused) {
    start();
    const std::string good = dir.file("good.roi");
    platform.common.answer_save(good);
    platform.window.choose(menu_file, cmd_save_configuration);
    const std::string bytes = read_file(good);
    const std::string bad = dir.file("short.roi");
    // 3256 - 1 = 3255 bytes, all of them valid as far as they go, so the length alone is at fault.
    write_file(bad, bytes.substr(0, configuration_file_size - 1));

    // These values differ from those in the short file, so a load that copied part of it before
    // refusing would show.
    state().names().speaker_name_count = 11;
    state().record.room_dimensions[1] = 9.5f;
    platform.window.set_title("Tessaly: earlier.roi");
    // Without this the edits above would bring up the unsaved-configuration question, and the
    // refusal would not be the only box.
    count_configuration_as_saved();
    platform.common.answer_open(bad);
    // Only the start of the text is given here; the whole text is compared below, once the reason
    // is known.
    platform.boxes.expect("Incorrect file format\n");
    platform.window.choose(menu_file, cmd_load_configuration);
    const auto shown = platform.boxes.requests();
    ASSERT_EQ(shown.size(), 1u);
    // The loader is run directly on the same file to get the reason, so the test does not depend
    // on its wording. An empty reason is ruled out, as the comparison would then prove nothing
    // about the second line.
    configuration_file_data scratch;
    std::string reason;
    ASSERT_EQ(load_configuration_file(bad, scratch, &reason), load_result::incorrect_format);
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(shown[0].text, "Incorrect file format\n" + reason);
    EXPECT_EQ(shown[0].caption, "Failed to read configuration file");
    EXPECT_EQ(shown[0].icon, box_icon::information);
    EXPECT_EQ(state().names().speaker_name_count, 11);
    EXPECT_EQ(state().record.room_dimensions[1], 9.5f);
    EXPECT_EQ(platform.window.title(), "Tessaly: earlier.roi");
}

// A longer file whose first 3256 bytes are a configuration loads.
TEST_F(shell_test, longer_file_loads) {
    start();
    const std::string path = dir.file("long.roi");
    platform.common.answer_save(path);
    platform.window.choose(menu_file, cmd_save_configuration);
    // The file is read completely before write_file replaces it. With 44 extra bytes it is 3256 +
    // 44 = 3300 long.
    write_file(path, read_file(path) + std::string(44, '\x7f'));
    platform.common.answer_open(path);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_EQ(platform.window.title(), "Tessaly: " + path);
}

// A file that cannot be written is reported and nothing changes.
TEST_F(shell_test, unwritable_file_reported) {
    start();
    const room_configuration before = state().record;
    // The folder does not exist, so the file cannot be created in it.
    platform.common.answer_save(dir.app_directory() + "missing-folder/room.roi");
    platform.boxes.expect("Can not write file " + dir.app_directory() + "missing-folder/room.roi");
    platform.window.choose(menu_file, cmd_save_configuration);
    ASSERT_EQ(platform.boxes.shown().size(), 1u);
    EXPECT_NE(platform.boxes.texts()[0].find("missing-folder/room.roi"), std::string::npos);
    EXPECT_EQ(platform.window.title(), "");
    EXPECT_EQ(state().record.room_dimensions[0], before.room_dimensions[0]);
}

// A file that cannot be opened is reported and nothing changes.
TEST_F(shell_test, unopenable_file_reported) {
    start();
    state().names().speaker_name_count = 11;
    // The changed name count would otherwise make the load ask before it shows its dialog. The
    // count of 11 then serves to show that the failed load left the names alone.
    count_configuration_as_saved();
    platform.common.answer_open(dir.file("nowhere.roi"));
    platform.boxes.expect("Can not open file " + dir.file("nowhere.roi"));
    platform.window.choose(menu_file, cmd_load_configuration);
    ASSERT_EQ(platform.boxes.shown().size(), 1u);
    // The caption is the same as for a file refused for its format; only the text tells the two
    // failures apart.
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Failed to read configuration file");
    EXPECT_EQ(state().names().speaker_name_count, 11);
    EXPECT_EQ(platform.window.title(), "");
}

}  // namespace
}  // namespace tessaly
