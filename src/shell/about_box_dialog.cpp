#include "shell/about_box_dialog.h"

#include <string>

#include "resources/about_box.h"
#include "resources/drawmenu.h"
#include "tessaly_version.h"

namespace tessaly {

// The icon control shows the program's large icon by itself. The version line tells the
// version this build was made as, the one --version prints.
void about_box_handler::on_init(dialog_controls& d) {
    d.set_text(ctl_about_version, std::string("Version ") + program_version);
    d.set_focus(ctl_about_ok);
}

void about_box_handler::on_command(dialog_controls& d, int control) {
    if (control == ctl_about_ok || control == ctl_cancel) d.end_dialog(1);
}

void show_about_box(dialog_host& dialogs) {
    about_box_handler handler;
    dialogs.run_modal(about_box_template(), handler);
}

}  // namespace tessaly
