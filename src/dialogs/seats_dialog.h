// "&Define" > "&Advanced" > "&Listening seats...": up to eight seats beside the listener, each
// an offset from it in the user's length units, and whether a run scores the mean of the
// listener's and the seats' error parameters or the worst of them.
#pragma once

#include "config/configuration.h"
#include "config/units.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

namespace tessaly {

// Edits the seats of `record`, whose room and listener box every seat must stay inside; OK
// stores the checked rows, packed in their order, and the choice into the record's seats and
// into `engine_copy` alike. Cancel changes neither. Returns the dialog's result.
int edit_listening_seats(dialog_host& dialogs, message_boxes& boxes, room_configuration& record,
                         listening_seats& engine_copy, length_units units);

}  // namespace tessaly
