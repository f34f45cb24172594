// "Define new configuration": the choice of wizard that starts a new configuration.
#include "define/define_dialogs.h"

#include "resources/define_dialogs.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// The dialog's result is the control id of the marked radio button, so the ids from first to last
// choice must stay contiguous.
class new_configuration_handler final : public dialog_handler {
public:
    void on_init(dialog_controls& d) override {
        // Marks a choice from the start, so that OK pressed at once finds one to return.
        d.select_radio(ctl_new_first_choice, ctl_new_last_choice, ctl_new_first_choice);
    }

    void on_command(dialog_controls& d, int control) override {
        if (control >= ctl_new_first_choice && control <= ctl_new_last_choice) {
            d.select_radio(ctl_new_first_choice, ctl_new_last_choice, control);
        } else if (control == ctl_new_ok) {
            // With no button checked, no result is set here and OK does nothing.
            for (int choice = ctl_new_first_choice; choice <= ctl_new_last_choice; ++choice)
                if (d.checked(choice)) d.end_dialog(choice);
        } else if (control == ctl_new_cancel) {
            d.end_dialog(ctl_new_cancel);
        }
    }
};

}  // namespace

int32_t choose_new_configuration(dialog_host& dialogs) {
    new_configuration_handler handler;
    const int result = dialogs.run_modal(new_configuration_template(), handler);
    // Any result outside the radio range becomes 0, which callers can take as nothing chosen.
    return result >= ctl_new_first_choice && result <= ctl_new_last_choice ? result : 0;
}

}  // namespace tessaly
