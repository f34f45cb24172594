// The shared list of loudspeaker names as the loudspeaker dialogs' name box shows and edits
// it: entries in list order, typed names added, names that are not reserved deleted.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

namespace tessaly {

// Longest text the name box takes; a name keeps its first 24 characters.
constexpr int name_box_text_limit = 25;

// Fills `box` with entries 0 .. count - 1 and selects entry `selected` (nothing when it is
// negative or has no entry), then limits typed text.
void fill_name_box(dialog_controls& d, int box, const speaker_name_list& names, int32_t selected);

// The entry the user chose or typed: the selected entry; else 0 for an empty text; else the
// entry equal to the text without regard to case; else the text added as a new entry. -1
// (after the message) when the list is full and the text is new.
int chosen_name(dialog_controls& d, int box, speaker_name_list& names, message_boxes& boxes);

// Deletes the selected entry unless it is reserved (a message then) or there is none, and
// fills the box again with nothing selected. The loudspeakers keep naming what they named:
// in the record's name indexes (and `open_index`, the index held by the dialog that is
// open, when given) an index above the deleted entry goes down by one and an index equal to
// it becomes 0.
void delete_selected_name(dialog_controls& d, int box, speaker_name_list& names, message_boxes& boxes,
                          room_configuration& record, int32_t* open_index = nullptr);

// The renumbering of delete_selected_name alone.
void renumber_after_delete(room_configuration& record, int deleted, int32_t* open_index = nullptr);

}  // namespace tessaly
