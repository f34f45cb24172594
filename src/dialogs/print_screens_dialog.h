// "Print screens": what a printout holds and how it looks. The choices become the print
// settings, which names.ini keeps between sessions, and the Sensitivity view's choice, which
// settings.ini keeps, so that names.ini keeps its layout.
#pragma once

#include "display/print_settings.h"
#include "platform/dialog_host.h"

namespace tessaly {

// The font-size choices in list order.
extern const char* const font_size_choice_names[font_size_choices];

// Runs the dialog over `settings`. Only "Configuration" can be chosen while no run or
// evaluation has produced results, and "Wizard info." only when a wizard was used. Returns
// the dialog's result: 1 (OK, `settings` and `print_sensitivity` changed) or 2 (Cancel, nothing
// changed). "Sensitivity" is a result view like the others.
int choose_print_settings(dialog_host& dialogs, print_settings& settings, bool& print_sensitivity,
                          bool results_available, bool wizard_used);

}  // namespace tessaly
