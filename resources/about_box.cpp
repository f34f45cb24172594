#include "resources/about_box.h"

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

dialog_template make_about_box() {
    dialog_template t;
    t.name = "AboutBox";
    t.caption = "About";
    t.cx = 180;
    t.cy = 66;
    t.controls = {
        dialog_control{ctl_about_icon, dialog_control::icon, "", 12, 12, 21, 20},
        // The text lines span the dialog symmetrically, clear of the icon, so that centred in
        // their rectangles they are centred in the dialog.
        dialog_control{-1, dialog_control::static_text_centred, "Tessaly", 40, 12, 100, 10},
        dialog_control{ctl_about_version, dialog_control::static_text_centred, "Version 1.0 1997", 40, 26, 100, 10},
        dialog_control{ctl_about_ok, dialog_control::default_push_button, "&OK", 65, 44, 50, 14},
    };
    return t;
}

}  // namespace

const dialog_template& about_box_template() {
    static const dialog_template t = make_about_box();
    return t;
}

}  // namespace tessaly
