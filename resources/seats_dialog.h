// The template of "&Define" > "&Advanced" > "&Listening seats...": a table of up to eight
// seats, each an offset from the listener, and how their error parameters combine.
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& listening_seats_template();

}  // namespace tessaly
