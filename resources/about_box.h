// The "AboutBox" dialog template.
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& about_box_template();

}  // namespace tessaly
