// The length boxes of one dialog. A length is shown with four significant digits (or to a
// tenth of an inch), so reading the text back would round every stored value a little each
// time the user passes through a dialog. A box is therefore remembered with the text it was
// filled with and the value behind that text: while the box still holds that text, in the
// units it was written in, reading it gives the stored value exactly; only a box the user
// edited is read from its text.
#pragma once

#include <string>
#include <vector>

#include "config/units.h"
#include "platform/dialog_host.h"

namespace tessaly {

class length_boxes {
public:
    // Fills box `control` with `metres` in `units` and remembers both.
    void show(dialog_controls& d, int control, float metres, length_units units);
    // Fills box `control` with a text that stands for no stored value ("0", or empty).
    void set_text(dialog_controls& d, int control, const std::string& text);
    // The stored value when the box holds what it was filled with in these units; otherwise
    // its text, at most length_field_chars characters of it, through parse_length.
    parsed_length read(const dialog_controls& d, int control, length_units units) const;

private:
    struct shown_length {
        int control;
        std::string text;  // as the box gave it back, after its own length limit
        length_units units;
        float metres;
    };
    void forget(int control);

    std::vector<shown_length> shown_;
};

}  // namespace tessaly
