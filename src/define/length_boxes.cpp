/*
 * Holds at most one record per control, because show and set_text both forget the old one before
 * writing; read looks through these records first and parses the text when none matches.
 */
#include "define/length_boxes.h"

#include <algorithm>

namespace tessaly {

void length_boxes::show(dialog_controls& d, int control, float metres, length_units units) {
    forget(control);
    d.set_text(control, format_length(metres, units));
    // The text is taken back from the box, since one the box had shortened would otherwise never
    // match in read.
    shown_.push_back(shown_length{control, d.text(control), units, metres});
}

void length_boxes::set_text(dialog_controls& d, int control, const std::string& text) {
    forget(control);
    d.set_text(control, text);
}

parsed_length length_boxes::read(const dialog_controls& d, int control, length_units units) const {
    const std::string text = d.text(control);
    for (const shown_length& s : shown_)
        if (s.control == control && s.units == units && s.text == text) return parsed_length{s.metres, 1};
    return parse_length(std::string_view(text).substr(0, length_field_chars), units);
}

void length_boxes::forget(int control) {
    std::erase_if(shown_, [control](const shown_length& s) { return s.control == control; });
}

}  // namespace tessaly
