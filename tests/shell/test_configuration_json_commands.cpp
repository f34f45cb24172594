// The readable configuration file in the window: both dialogs offer it after the .roi, a name
// ending in ".json" saves and loads it, and a refused one shows the field it is about.
#include "config/configuration_file.h"
#include "config/configuration_json.h"
#include "shell/configuration_commands.h"
#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using test::read_file;
using test::write_file;
using testing::shell_test;

// Both dialogs start on the .roi filter with its extension and offer the JSON filter second.
TEST_F(shell_test, dialogs_offer_the_readable_form_second) {
    start();
    for (const bool saving : {true, false}) {
        const file_dialog_request r = configuration_dialog_request(state(), saving);
        EXPECT_EQ(r.filter_pattern, "*.roi");
        EXPECT_EQ(r.default_extension, "roi");
        ASSERT_EQ(r.further_filters.size(), 1u);
        EXPECT_EQ(r.further_filters[0].name, "Readable configuration file, JSON (*.json)");
        EXPECT_EQ(r.further_filters[0].pattern, "*.json");
        EXPECT_EQ(r.further_filters[0].extension, "json");
    }
}

// Saving under a .json name writes the readable form of what a .roi would hold and names the
// file in the title; loading it back over edits restores the configuration, so that saving
// it as a .roi gives the same bytes as before.
TEST_F(shell_test, json_name_saves_and_loads_the_readable_form) {
    start();
    const std::string roi = dir.file("room.roi");
    platform.common.answer_save(roi);
    platform.window.choose(menu_file, cmd_save_configuration);
    const std::string first = read_file(roi);

    const std::string json = dir.file("room.json");
    platform.common.answer_save(json);
    platform.window.choose(menu_file, cmd_save_configuration);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + json);
    configuration_file_data from_json{};
    ASSERT_EQ(decode_configuration_json(read_file(json), from_json), load_result::ok);
    EXPECT_EQ(encode_configuration(from_json), first);

    state().record.room_dimensions[0] += 1.0f;
    state().names().speaker_name_count = 12;
    platform.boxes.answer(box_answer::yes);
    platform.common.answer_open(json);
    platform.window.choose(menu_file, cmd_load_configuration);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + json);
    EXPECT_EQ(state().eng().work.room_dimensions[0], from_json.room.room_dimensions[0]);
    EXPECT_FALSE(configuration_unsaved(state()));

    const std::string again = dir.file("again.roi");
    platform.common.answer_save(again);
    platform.window.choose(menu_file, cmd_save_configuration);
    EXPECT_EQ(read_file(again), first);
}

// A readable file with a value the loader refuses is reported with the field and the reason
// on the second line; the configuration and the title stay.
TEST_F(shell_test, refused_json_names_the_field) {
    start();
    const std::string json = dir.file("room.json");
    platform.common.answer_save(json);
    platform.window.choose(menu_file, cmd_save_configuration);
    configuration_file_data data{};
    ASSERT_EQ(decode_configuration_json(read_file(json), data), load_result::ok);
    data.room.room_dimensions[0] = -1.0f;
    write_file(json, encode_configuration_json(data));

    const float before = state().record.room_dimensions[0];
    platform.common.answer_open(json);
    platform.boxes.expect("Incorrect file format\n");
    platform.window.choose(menu_file, cmd_load_configuration);
    ASSERT_EQ(platform.boxes.requests().size(), 1u);
    EXPECT_EQ(platform.boxes.requests()[0].text,
              "Incorrect file format\nroom.length_m: The room length is not a finite length above 0");
    EXPECT_EQ(state().record.room_dimensions[0], before);
    EXPECT_EQ(platform.window.title(), "Tessaly: " + json);
}

}  // namespace
}  // namespace tessaly
