// The loudspeaker name box: filling it from the list, the entry a choice or a typed text
// gives, deleting names, and the loudspeakers' name indexes following a deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "define/name_list.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

constexpr int name_box = 340;

// An editable combo box and nothing else: typing clears the selection, and the text read is
// the selected item's, else what was typed (cut to the limit, as the edit field cuts it).
class fake_name_box final : public dialog_controls {
public:
    std::vector<std::string> items;
    int selected = -1;
    std::string typed;
    int limit = 30000;
    int clears = 0;

    void type(const std::string& text) {
        selected = -1;
        typed = text.substr(0, static_cast<std::size_t>(limit));
    }

    std::string text(int control) const override {
        EXPECT_EQ(control, name_box);
        if (selected >= 0 && selected < static_cast<int>(items.size())) return items[selected];
        return typed;
    }
    void set_text(int control, const std::string& text) override {
        EXPECT_EQ(control, name_box);
        typed = text;
    }
    void set_text_limit(int control, int characters) override {
        EXPECT_EQ(control, name_box);
        limit = characters;
    }
    bool checked(int) const override { return false; }
    void set_checked(int, bool) override {}
    void select_radio(int, int, int) override {}
    void set_enabled(int, bool) override {}
    void set_scroll_range(int, int, int) override {}
    void set_scroll_position(int, int) override {}
    int scroll_position(int) const override { return 0; }
    void clear_items(int control) override {
        EXPECT_EQ(control, name_box);
        items.clear();
        selected = -1;
        ++clears;
    }
    void add_item(int control, const std::string& item) override {
        EXPECT_EQ(control, name_box);
        items.push_back(item);
        // As a real combo box does: its first item becomes the current one.
        if (items.size() == 1) selected = 0;
    }
    void select_item(int control, int index) override {
        EXPECT_EQ(control, name_box);
        selected = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
    }
    int selected_item(int control) const override {
        EXPECT_EQ(control, name_box);
        return selected;
    }
    void set_focus(int) override {}
    void end_dialog(int) override {}
};

const char* const shipped_names[] = {"Unnamed",        "Left front", "Right front", "Center",   "Left surround",
                                     "Right surround", "Left rear",  "Right rear",  "Subwoofer"};

// The nine reserved entries and the user's own names after them.
speaker_name_list names_with(std::vector<std::string> own) {
    speaker_name_list names{};
    int i = 0;
    for (const char* n : shipped_names) set_speaker_name(names, i++, n);
    for (const std::string& n : own) set_speaker_name(names, i++, n.c_str());
    names.speaker_name_count = i;
    return names;
}

// A list of all 100 entries: the reserved ones, then "Name 9" to "Name 99".
speaker_name_list full_list() {
    std::vector<std::string> own;
    for (int i = reserved_names; i < max_names; ++i) own.push_back("Name " + std::to_string(i));
    return names_with(own);
}

std::string entry(const speaker_name_list& names, int i) { return names.speaker_names[i]; }

// Every entry 0 .. count - 1 goes in, in list order; the loudspeaker's entry is selected and
// typing is limited to 25 characters.
TEST(name_list, fill_lists_every_entry_and_selects_the_loudspeakers_name) {
    const speaker_name_list names = names_with({"Kitchen", "Attic"});
    fake_name_box box;
    fill_name_box(box, name_box, names, 9);
    ASSERT_EQ(box.items.size(), 11u);
    EXPECT_EQ(box.items[0], "Unnamed");
    EXPECT_EQ(box.items[8], "Subwoofer");
    EXPECT_EQ(box.items[9], "Kitchen");
    EXPECT_EQ(box.items[10], "Attic");
    EXPECT_EQ(box.selected, 9);
    EXPECT_EQ(box.limit, name_box_text_limit);
    EXPECT_EQ(name_box_text_limit, 25);
}

// An index with no entry, or a negative one, leaves nothing selected and an empty text, so
// that reading the box at once gives "no name" rather than the first item.
TEST(name_list, fill_with_an_index_that_has_no_entry_selects_nothing) {
    const speaker_name_list names = names_with({"Kitchen"});
    for (const int32_t index : {-1, 10, 57}) {
        SCOPED_TRACE(index);
        fake_name_box box;
        box.typed = "left over";
        fill_name_box(box, name_box, names, index);
        EXPECT_EQ(box.items.size(), 10u);
        EXPECT_EQ(box.selected, -1);
        EXPECT_EQ(box.text(name_box), "");
    }
}

struct choice_case {
    const char* name;
    int selected;  // -1: the text below is typed
    const char* typed;
    int expected;
    int count_after;
};

// The entry a selection or a typed text gives: the selected entry; 0 for no text; an
// existing entry whatever the letter case ("unnamed" is entry 0); else a new last entry.
TEST(name_list, chosen_name_from_selection_or_typed_text) {
    const choice_case cases[] = {
        {"selected_entry", 10, "", 10, 11},
        {"selected_reserved", 3, "", 3, 11},
        {"empty_text", -1, "", 0, 11},
        {"unnamed_in_lower_case", -1, "unnamed", 0, 11},
        {"existing_in_upper_case", -1, "LEFT FRONT", 1, 11},
        {"own_name_in_mixed_case", -1, "aTTIC", 10, 11},
        {"new_name", -1, "Garage", 11, 12},
        {"new_name_differing_by_a_space", -1, "Attic ", 11, 12},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.name);
        speaker_name_list names = names_with({"Kitchen", "Attic"});
        fake_name_box box;
        fill_name_box(box, name_box, names, c.selected);
        if (c.selected < 0) box.type(c.typed);
        scripted_message_boxes boxes;
        EXPECT_EQ(chosen_name(box, name_box, names, boxes), c.expected);
        EXPECT_EQ(names.speaker_name_count, c.count_after);
        EXPECT_TRUE(boxes.shown().empty());
        if (c.count_after == 12) {
            EXPECT_EQ(entry(names, 11), c.typed);
        }
    }
}

// A typed name of 30 characters is cut to 25 by the box and stored with its first 24.
TEST(name_list, thirty_typed_characters_are_stored_as_twenty_four) {
    speaker_name_list names = names_with({});
    fake_name_box box;
    fill_name_box(box, name_box, names, -1);
    box.type("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    scripted_message_boxes boxes;
    ASSERT_EQ(chosen_name(box, name_box, names, boxes), 9);
    EXPECT_EQ(entry(names, 9), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(names.speaker_names[9][24], '\0');
    // The same long text again is now the entry just made, not a second one.
    box.type("abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ(chosen_name(box, name_box, names, boxes), 9);
    EXPECT_EQ(names.speaker_name_count, 10);
}

// A cut that would fall inside a character of several bytes is made before that character.
TEST(name_list, a_long_name_is_not_cut_through_a_character) {
    speaker_name_list names = names_with({});
    fake_name_box box;
    // "Enceinte arriere droit" with accents is 23 bytes; the "e" with an acute accent after it
    // takes bytes 24 and 25.
    box.type(
        "Enceinte arri\xC3\xA8re droit\xC3\xA9"
        "e");
    scripted_message_boxes boxes;
    ASSERT_EQ(chosen_name(box, name_box, names, boxes), 9);
    EXPECT_EQ(entry(names, 9), "Enceinte arri\xC3\xA8re droit");
}

// With all 100 entries a typed name that exists is picked without a message; a new one
// gets the stop message, -1, and leaves the list as it was.
TEST(name_list, full_list_picks_an_existing_name_and_refuses_a_new_one) {
    speaker_name_list names = full_list();
    ASSERT_EQ(names.speaker_name_count, max_names);
    fake_name_box box;
    fill_name_box(box, name_box, names, -1);
    scripted_message_boxes boxes;

    box.type("name 57");
    EXPECT_EQ(chosen_name(box, name_box, names, boxes), 57);
    EXPECT_TRUE(boxes.shown().empty());

    box.type("Name 100");
    boxes.expect("The loudspeaker list is too long");
    EXPECT_EQ(chosen_name(box, name_box, names, boxes), -1);
    ASSERT_EQ(boxes.requests().size(), 1u);
    const message_box_request r = boxes.requests()[0];
    EXPECT_EQ(r.text,
              "The loudspeaker list is too long, please delete item(s) so your new loudspeaker name can be added");
    EXPECT_EQ(r.caption, "Attempt to add new loudspeaker name to list");
    EXPECT_EQ(r.icon, box_icon::stop);
    EXPECT_EQ(r.buttons, box_buttons::ok);
    EXPECT_EQ(names.speaker_name_count, max_names);
    EXPECT_EQ(entry(names, 99), "Name 99");
}

// Entries 0 to 8, and no selection at all, are refused with the OK/Cancel message; nothing
// in the list, the box or the name indexes changes.
TEST(name_list, reserved_entries_and_no_selection_are_not_deleted) {
    for (int selected = -1; selected < reserved_names; ++selected) {
        SCOPED_TRACE(selected);
        speaker_name_list names = names_with({"Kitchen"});
        room_configuration record{};
        record.independent[0].name_index = 9;
        fake_name_box box;
        fill_name_box(box, name_box, names, selected);
        const int clears_before = box.clears;
        scripted_message_boxes boxes;
        boxes.answer(box_answer::cancel);

        delete_selected_name(box, name_box, names, boxes, record);

        ASSERT_EQ(boxes.requests().size(), 1u);
        const message_box_request r = boxes.requests()[0];
        EXPECT_EQ(r.text, "The first 9 list items are reserved and cannot be deleted");
        EXPECT_EQ(r.caption, "Attempt to delete default system item");
        EXPECT_EQ(r.buttons, box_buttons::ok_cancel);
        EXPECT_EQ(names.speaker_name_count, 10);
        EXPECT_EQ(entry(names, 9), "Kitchen");
        EXPECT_EQ(box.clears, clears_before);
        EXPECT_EQ(record.independent[0].name_index, 9);
    }
}

// Deleting entry 9 of 10 leaves 9 entries and a box filled again with nothing selected.
TEST(name_list, deleting_the_last_own_name_leaves_nine) {
    speaker_name_list names = names_with({"Kitchen"});
    room_configuration record{};
    fake_name_box box;
    fill_name_box(box, name_box, names, 9);
    scripted_message_boxes boxes;

    delete_selected_name(box, name_box, names, boxes, record);

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(names.speaker_name_count, 9);
    ASSERT_EQ(box.items.size(), 9u);
    EXPECT_EQ(box.items.back(), "Subwoofer");
    EXPECT_EQ(box.selected, -1);
    EXPECT_EQ(box.text(name_box), "");
    // Reading the box now gives "no name", not the deleted name added back.
    EXPECT_EQ(chosen_name(box, name_box, names, boxes), 0);
    EXPECT_EQ(names.speaker_name_count, 9);
}

// A name in the middle goes; the later ones move down one place in list and box alike.
TEST(name_list, deleting_a_middle_name_moves_the_later_ones_down) {
    speaker_name_list names = names_with({"Kitchen", "Attic", "Garage"});
    room_configuration record{};
    fake_name_box box;
    fill_name_box(box, name_box, names, 10);
    scripted_message_boxes boxes;

    delete_selected_name(box, name_box, names, boxes, record);

    EXPECT_EQ(names.speaker_name_count, 11);
    EXPECT_EQ(entry(names, 9), "Kitchen");
    EXPECT_EQ(entry(names, 10), "Garage");
    ASSERT_EQ(box.items.size(), 11u);
    EXPECT_EQ(box.items[10], "Garage");
}

// After a deletion every loudspeaker still names what it named: in all 20 name indexes,
// those beyond the counts too, and in the open dialog's own, an index above the deleted
// entry goes down by one and one equal to it becomes 0 ("no name").
TEST(name_list, name_indexes_follow_a_deletion) {
    room_configuration record{};
    record.independent_count = 2;
    record.dependent_count = 1;
    const int32_t independent_before[max_loudspeakers] = {0, 1, 8, 9, 10, 11, 12, 40, 99, 10};
    const int32_t independent_after[max_loudspeakers] = {0, 1, 8, 9, 0, 10, 11, 39, 98, 0};
    const int32_t dependent_before[max_loudspeakers] = {11, 10, 2, 9, 13, 0, 5, 10, 60, 12};
    const int32_t dependent_after[max_loudspeakers] = {10, 0, 2, 9, 12, 0, 5, 0, 59, 11};
    for (int i = 0; i < max_loudspeakers; ++i) {
        record.independent[i].name_index = independent_before[i];
        record.dependent[i].name_index = dependent_before[i];
    }
    const struct { int32_t before, after; } open_cases[] = {{9, 9}, {10, 0}, {11, 10}};

    for (const auto& open : open_cases) {
        SCOPED_TRACE(open.before);
        room_configuration r = record;
        int32_t open_index = open.before;
        renumber_after_delete(r, 10, &open_index);
        for (int i = 0; i < max_loudspeakers; ++i) {
            EXPECT_EQ(r.independent[i].name_index, independent_after[i]) << "independent " << i + 1;
            EXPECT_EQ(r.dependent[i].name_index, dependent_after[i]) << "dependent " << i + 1;
        }
        EXPECT_EQ(open_index, open.after);
    }
    // Without an open dialog only the record changes.
    renumber_after_delete(record, 10);
    EXPECT_EQ(record.independent[5].name_index, 10);
}

// Deleting through the box renumbers too: a loudspeaker that named a later entry shows the
// same name afterwards, and one that named the deleted entry has none.
TEST(name_list, deleting_keeps_every_loudspeaker_on_its_name) {
    speaker_name_list names = names_with({"Kitchen", "Attic", "Garage"});
    room_configuration record{};
    record.independent_count = 1;
    record.dependent_count = 2;
    record.independent[0].name_index = 11;  // Garage
    record.dependent[0].name_index = 10;    // Attic, the one deleted
    record.dependent[1].name_index = 9;     // Kitchen
    int32_t open_index = 11;                // the open dialog's loudspeaker is also Garage
    fake_name_box box;
    fill_name_box(box, name_box, names, 10);
    scripted_message_boxes boxes;

    delete_selected_name(box, name_box, names, boxes, record, &open_index);

    EXPECT_EQ(entry(names, record.independent[0].name_index), "Garage");
    EXPECT_EQ(record.dependent[0].name_index, 0);
    EXPECT_EQ(entry(names, record.dependent[1].name_index), "Kitchen");
    EXPECT_EQ(entry(names, open_index), "Garage");
    EXPECT_LT(record.independent[0].name_index, names.speaker_name_count);
}

}  // namespace
}  // namespace tessaly
