/*
 * Gives the define dialogs their common button routing: Next goes to the derived accept, which
 * decides whether the dialog ends, Back and Cancel end it at once, and the rest goes to
 * on_control.
 */
#include "define/chain_handler.h"

#include <cstdint>
#include <string>

#include "define/name_list.h"
#include "platform/message_box.h"
#include "resources/drawmenu.h"

namespace tessaly {

length_units units_of(const define_context& c) {
    return c.metric_units() == 1 ? length_units::metres : length_units::feet_and_inches;
}

void warn(define_context& c, const std::string& text, const char* caption) {
    show_message(c.boxes, text, caption, box_icon::warning);
}

std::string numbered_title(const char* text, int number) { return text + std::to_string(number) + " "; }

int chain_result(int result) { return result == define_next || result == define_back ? result : define_cancel; }

void chain_handler::on_command(dialog_controls& d, int control) {
    if (control == ctl_define_next) {
        accept(d);
    } else if (control == ctl_define_back) {
        d.end_dialog(define_back);
    } else if (control == ctl_define_cancel || control == ctl_new_cancel) {
        d.end_dialog(define_cancel);
    } else {
        on_control(d, control);
    }
}

void chain_handler::delete_name(dialog_controls& d) {
    const int selected = d.selected_item(ctl_name_box);
    // The selection is taken first, as the deletion changes the list behind the box. A smaller
    // count proves an entry went; renumbering without that would shift chosen names off their
    // entries.
    const int32_t before = c_.names.speaker_name_count;
    delete_selected_name(d, ctl_name_box, c_.names, c_.boxes, c_.record);
    if (c_.names.speaker_name_count < before) renumber_after_delete(chain_.chosen_names, selected);
}

}  // namespace tessaly
