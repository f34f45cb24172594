/*
 * Writes the page from top to bottom through one cursor shared by all steps, so the order of the
 * calls is the order on the page. A hand-placed arrangement's error comes first, then the run's
 * error values, then the positions of the best arrangement with a label built for each
 * loudspeaker, and last the seats.
 */
#include "views/data_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "optimizer/positions.h"
#include "views/coordinate_line.h"
#include "views/no_solution.h"

namespace tessaly {

namespace {

// Significant digits of the three error values.
constexpr int error_digits = 5;

std::string solutions_text(int32_t solutions_found) {
    char buffer[64];
    if (solutions_found < 10)
        std::snprintf(buffer, sizeof buffer, "%ld solutions found ", static_cast<long>(solutions_found));
    else
        std::snprintf(buffer, sizeof buffer, "%2ld solutions found ", static_cast<long>(solutions_found));
    return buffer;
}

// One line of text at the rectangle's left, wrapping inside it.
void text_line(canvas& c, text_cursor& cursor, const std::string& text, const rectangle& area, int line_step) {
    cursor.x = area.left;
    flow_text(c, cursor, text, area.left, area.right, line_step);
    cursor.y += line_step;
}

// coordinate_line neither returns to the left edge nor steps down after the last value, so both
// are done around it.
void position_line(canvas& c, text_cursor& cursor, const std::string& label, const float values[3],
                   const rectangle& area, int line_step, length_units units) {
    cursor.x = area.left;
    coordinate_line(c, cursor, label, values, area, line_step, units);
    cursor.y += line_step;
}

}  // namespace

// Index 0 counts as unnamed too. For number 2, an unnamed dependent loudspeaker gives "Dependent
// loudspeaker 2: ( " and one named Left gives "Left (DLS2): ( ". The bracket left open here is
// closed by coordinate_line after the third value.
std::string loudspeaker_label(bool dependent, int number, int32_t name_index, const speaker_name_list& names) {
    char buffer[64];
    // An index outside the table cannot name anything; it is shown as unnamed rather than
    // read past the list.
    if (name_index <= 0 || name_index >= max_names) {
        std::snprintf(buffer, sizeof buffer, " loudspeaker %d: ( ", number);
        return std::string(dependent ? "Dependent" : "Independent") + buffer;
    }
    const char* entry = names.speaker_names[name_index];
    // At most name_bytes characters are taken, so an entry that fills its slot without a
    // terminator is not read past its end.
    const std::string name(entry, std::find(entry, entry + name_bytes, '\0'));
    std::snprintf(buffer, sizeof buffer, dependent ? " (DLS%d): ( " : " (ILS%d): ( ", number);
    return name + buffer;
}

void draw_data_view(const view_context& view, const data_view_source& source) {
    canvas& target = view.target;
    const rectangle& area = view.area;
    const font_set& fonts = view.fonts;
    const colour_set& colours = view.colours;
    text_cursor& cursor = view.cursor;
    const length_units units =
        view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
    // Only placing may be null: results and configuration are dereferenced at once, and names for
    // each loudspeaker label.
    const optimization_results& results = *source.results;
    const room_configuration& configuration = *source.configuration;

    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);

    target.select_font(fonts.font[font_heading]);
    centred_title(target, cursor, "Optimization data", area.left, area.right, area.top);
    separator_line(target, cursor, colours.text_pen, area.left, area.right, separator_step(target));

    const placing_view* placing = source.placing != nullptr && source.placing->active ? source.placing : nullptr;
    if (placing != nullptr) {
        target.select_font(fonts.font[font_normal]);
        const std::string placed = placing->shows[result_current]
                                       ? real_text(placing->shown.errors[result_current], error_digits)
                                       : std::string("not scored");
        text_line(target, cursor, "Placed error parameter: " + placed, area, line_height(target));
    }
    // The entries of the best arrangement are read only past this point, so the check has to stay
    // above them.
    if (!run_has_result(results)) {
        write_no_solution(view);
        return;
    }
    target.select_font(fonts.font[font_normal]);
    // Measured with the normal font selected and reused for every text line below, the underlined
    // heading included, so the spacing stays even.
    const int h = line_height(target);
    text_line(target, cursor, "Best value so far: " + real_text(results.errors[result_best], error_digits), area, h);
    text_line(target, cursor, "Worst value so far: " + real_text(results.errors[result_worst], error_digits), area, h);
    text_line(target, cursor, "Last computed value: " + real_text(results.errors[result_current], error_digits), area,
              h);
    text_line(target, cursor, solutions_text(source.solutions_found), area, h);
    separator_line(target, cursor, colours.text_pen, area.left, area.right, separator_step(target));

    target.select_font(fonts.font[font_underlined]);
    cursor.x = area.left;
    flow_text(target, cursor, "Listener and Loudspeaker Coordinates for best solution so far: ", area.left, area.right,
              h);
    target.select_font(fonts.font[font_normal]);
    cursor.y += h;

    const float* best = results.positions[result_best];
    // Points into best rather than at a copy; the same three values are printed here and handed to
    // place_source for the dependent loudspeakers.
    const float* listener = &best[listener_element(configuration, 0)];
    position_line(target, cursor, "Listener position: (", listener, area, h, units);

    const int n = configuration.independent_count;
    for (int i = 0; i < n; ++i) {
        const std::string label =
            loudspeaker_label(false, i + 1, configuration.independent[i].name_index, *source.names);
        // Positions are packed three values to a loudspeaker: i = 2 prints elements 6 to 8 under
        // number 3.
        position_line(target, cursor, label, &best[3 * i], area, h, units);
    }
    // Dependent loudspeakers are not searched: their positions follow from the controlling
    // loudspeaker by the same rule the engine places them with.
    for (int d = 0; d < configuration.dependent_count; ++d) {
        // place_source counts the dependent loudspeakers on from the independent ones, while the
        // label counts them from 1: with n = 3, d = 1 is source 4 and carries number 2.
        const placed_source placed = place_source(configuration, n + d, best, listener);
        const std::string label = loudspeaker_label(true, d + 1, configuration.dependent[d].name_index, *source.names);
        position_line(target, cursor, label, placed.position, area, h, units);
    }
    // Each seat's own error parameter, of which the best value is the mean or the worst.
    for (int k = 0; k < std::clamp(configuration.seats.count, 0, max_seats); ++k) {
        // The clamped bound keeps k below max_seats even when count is larger, and a zero or
        // negative count writes no seat line.
        const float* o = configuration.seats.offset[k];
        text_line(target, cursor,
                  "Seat " + std::to_string(k + 1) + " (" + format_length(o[0], units) + ", " +
                      format_length(o[1], units) + ", " + format_length(o[2], units) +
                      ") error parameter for best solution so far: " +
                      real_text(results.seat_errors[result_best][k], error_digits),
                  area, h);
    }
}

}  // namespace tessaly
