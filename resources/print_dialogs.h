// The dialog templates of printing: the choice of what and how to print ("Print screens") and
// the box shown while a job prints, whose Cancel abandons it ("AbortDlg").
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& print_screens_template();
const dialog_template& abort_dialog_template();

}  // namespace tessaly
