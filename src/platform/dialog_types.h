// Dialog box descriptions. Positions and sizes are in dialog units (a quarter of the average
// character width horizontally, an eighth of the character height vertically), as the dialog
// tables are laid out; the hosts convert them to pixels.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct dialog_control {
    int id = 0;
    enum kind {
        push_button,
        default_push_button,
        edit,
        static_text,
        static_text_centred,
        check_box,
        radio_button,
        group_box,
        list_box,
        combo_box,         // an edit box whose list drops down; text may be typed
        combo_box_listed,  // an edit box with its list shown below it at all times
        drop_down_list,    // a list that drops down; only its entries can be chosen
        scroll_bar_horizontal,
        scroll_bar_vertical,
        icon
    };
    kind type = static_text;
    std::string text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct dialog_template {
    std::string name;
    std::string caption;
    int cx = 0;
    int cy = 0;
    std::vector<dialog_control> controls;
};

}  // namespace tessaly
