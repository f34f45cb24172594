// The modal About box.
#pragma once

#include "platform/dialog_host.h"

namespace tessaly {

class about_box_handler final : public dialog_handler {
public:
    void on_init(dialog_controls& d) override;
    void on_command(dialog_controls& d, int control) override;
};

// Control number of a dialog's Cancel (Escape key / title-bar close).
constexpr int ctl_cancel = 2;

void show_about_box(dialog_host& dialogs);

}  // namespace tessaly
