#include "define/name_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace tessaly {

namespace {

constexpr int name_chars = name_bytes - 1;

constexpr const char* list_full_text =
    "The loudspeaker list is too long, please delete item(s) so your new loudspeaker name can be added";
constexpr const char* list_full_caption = "Attempt to add new loudspeaker name to list";
constexpr const char* reserved_text = "The first 9 list items are reserved and cannot be deleted";
constexpr const char* reserved_caption = "Attempt to delete default system item";

int entries_in_use(const speaker_name_list& names) { return std::clamp(names.speaker_name_count, 0, max_names); }

std::string_view entry_text(const speaker_name_list& names, int index) {
    const char* entry = names.speaker_names[index];
    return std::string_view(entry, std::find(entry, entry + name_bytes, '\0') - entry);
}

// The first 24 bytes of a typed name, shortened further rather than cut through a UTF-8
// character: a half character would be stored in the list and in every file written after.
std::string stored_part(std::string text) {
    if (text.size() <= static_cast<std::size_t>(name_chars)) return text;
    std::size_t cut = name_chars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void renumber(int32_t& name_index, int deleted) {
    if (name_index > deleted)
        --name_index;
    else if (name_index == deleted)
        name_index = 0;
}

}  // namespace

void fill_name_box(dialog_controls& d, int box, const speaker_name_list& names, int32_t selected) {
    const int count = entries_in_use(names);
    d.clear_items(box);
    for (int i = 0; i < count; ++i) d.add_item(box, std::string(entry_text(names, i)));
    // A combo box selects its first item as soon as it has one: nothing selected has to be
    // said, and the edit field emptied, or a later read would take that item for a choice.
    const bool has_entry = selected >= 0 && selected < count;
    d.select_item(box, has_entry ? selected : -1);
    if (!has_entry) d.set_text(box, "");
    d.set_text_limit(box, name_box_text_limit);
}

int chosen_name(dialog_controls& d, int box, speaker_name_list& names, message_boxes& boxes) {
    const int count = entries_in_use(names);
    int chosen = d.selected_item(box);
    if (chosen < 0) {
        const std::string typed = stored_part(d.text(box));
        if (typed.empty()) return 0;
        chosen = -1;
        for (int i = 0; i < count && chosen < 0; ++i)
            if (same_ignoring_case(entry_text(names, i), typed)) chosen = i;
        if (chosen < 0) {
            if (count >= max_names) {
                show_message(boxes, list_full_text, list_full_caption, box_icon::stop);
                return -1;
            }
            set_speaker_name(names, count, typed.c_str());
            names.speaker_name_count = count + 1;
            return count;
        }
    }
    // A selection the list has no entry for cannot name anything.
    if (chosen < 0 || chosen >= count) return 0;
    return chosen;
}

void delete_selected_name(dialog_controls& d, int box, speaker_name_list& names, message_boxes& boxes,
                          room_configuration& record, int32_t* open_index) {
    const int deleted = d.selected_item(box);
    if (deleted < reserved_names) {
        boxes.show(message_box_request{reserved_text, reserved_caption, box_icon::none, box_buttons::ok_cancel,
                                       box_answer::ok});
        return;
    }
    const int count = entries_in_use(names);
    if (deleted >= count) return;
    // The entry left over at the end keeps its bytes, as every entry beyond the count does.
    std::memmove(names.speaker_names[deleted], names.speaker_names[deleted + 1],
                 static_cast<std::size_t>(count - 1 - deleted) * name_bytes);
    names.speaker_name_count = count - 1;
    renumber_after_delete(record, deleted, open_index);
    fill_name_box(d, box, names, -1);
}

void renumber_after_delete(room_configuration& record, int deleted, int32_t* open_index) {
    // Every entry, not only those within the counts: a loudspeaker beyond the count keeps its
    // name index and is named again when the count grows.
    for (independent_driver& i : record.independent) renumber(i.name_index, deleted);
    for (dependent_driver& dep : record.dependent) renumber(dep.name_index, deleted);
    if (open_index) renumber(*open_index, deleted);
}

}  // namespace tessaly
