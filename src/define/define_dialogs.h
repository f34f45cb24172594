// The handlers of the define chain's dialogs. Each dialog edits the staging in place as it
// reads its boxes and ends with define_next, define_back or define_cancel; a refused entry
// keeps it open with a message.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "define/define_sequence.h"
#include "platform/dialog_host.h"

namespace tessaly {

// One definition in progress. The name indexes belong to the record, not to the staging, so
// the names chosen in the loudspeaker dialogs are kept here and reach the record only when
// the definition is completed; a deletion from the name list renumbers both.
struct define_chain {
    define_context& context;
    int mode;
    room_configuration chosen_names;  // only the name_index members are used
};

// "Define new configuration": the wizard chosen (wizard_stereo .. wizard_none), or 0 when
// the dialog was cancelled.
int32_t choose_new_configuration(dialog_host& dialogs);

// The chain's dialogs; each returns define_next, define_back or define_cancel.
int room_dimensions_dialog(define_chain& chain);
// Stores woofers_per_cabinet and woofer_spacing only when it ends with Next.
int woofer_spacing_dialog(define_chain& chain);
int listener_limits_dialog(define_chain& chain);
int number_of_loudspeakers_dialog(define_chain& chain);
// Independent loudspeaker `n`, dependent loudspeaker `d`, both from 1.
int independent_limits_dialog(define_chain& chain, int n);
int dependent_position_dialog(define_chain& chain, int d);

}  // namespace tessaly
