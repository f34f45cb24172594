/*
 * Draws the sensitivity page from an outcome computed beforehand; nothing is scored here. A title
 * and separator come first, then either one line saying why there is no table, or the best error
 * followed by the table and the charts. Table and charts read the same rows, and both lay
 * themselves out by measuring text, so the font has to be selected before they are called. Errors
 * and distances reach the canvas through a frame fitted to one element's rows, so curves compare
 * within a chart but not between two charts.
 */
#include "views/sensitivity_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "config/units.h"
#include "views/no_solution.h"
#include "views/view_pixels.h"

namespace tessaly {
namespace {

constexpr int error_digits = 5;
constexpr int chart_label_digits = 4;
// The table takes this share of the width; the charts the rest.
constexpr double table_fraction = 0.55;
// A chart is at most this many small lines high, and drawn only when its frame gets at
// least a line.
constexpr int chart_most_lines = 14;
// The error range of a chart reaches this share of its span beyond the least and greatest
// error; a flat chart gets this share of its level as its span.
constexpr double chart_margin = 0.05;
constexpr double flat_span = 0.1;

constexpr int column_count = 6;
using table_line = std::array<std::string, column_count>;
// The last heading is empty because that column carries notes: "adjusted", a failure reason, or
// both.
const table_line table_heading = {"Element", "Axis", "Radius", "Error", "Change", ""};
// Indexed by axis from 0 to sensitivity_any_axis, by both the table and the legend, so it needs an
// entry for every value up to that one.
constexpr const char* axis_names[] = {"x", "y", "z", "any"};

// Points below independent_count are loudspeakers, shown counting from 1. With a count of 2,
// points 0 and 1 become ILS1 and ILS2, and point 2 is the listener.
std::string element_name(int32_t point, int32_t independent_count) {
    return point < independent_count ? "ILS" + std::to_string(point + 1) : std::string("listener");
}

std::string radius_text(float radius_m, length_units units) {
    return format_length(radius_m, units) + (units == length_units::metres ? " m" : "");
}

length_units units_of(const view_context& view) {
    return view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
}

// An empty text marks a code that has no wording, and the number is shown instead so that the row
// still says something.
std::string failure_reason(int32_t code) {
    const char* why = sensitivity_failure_text(code);
    return *why != '\0' ? std::string(why) : "failure code " + std::to_string(code);
}

// The sign is printed for increases too: 12.34 becomes "+12.3 %".
std::string change_text(float percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.1f %%", static_cast<double>(percent));
    return buffer;
}

// A row that could not be scored shows why instead of its error and change.
table_line line_of(const sensitivity_row& row, int32_t independent_count, length_units units) {
    table_line line;
    line[0] = element_name(row.point, independent_count);
    // The clamp keeps an axis outside the known range from indexing past the names.
    line[1] = axis_names[std::clamp(row.axis, 0, sensitivity_any_axis)];
    line[2] = radius_text(row.radius_m, units);
    const std::string adjusted = row.adjusted ? "adjusted" : "";
    if (row.code == 0) {
        line[3] = real_text(row.error, error_digits);
        line[4] = change_text(row.change_percent);
        line[5] = adjusted;
        return line;
    }
    // Columns 3 and 4 stay empty here, and draw_table skips empty cells. An adjusted row that
    // failed reads "adjusted, " and then the reason.
    line[5] = (adjusted.empty() ? "" : adjusted + ", ") + failure_reason(row.code);
    return line;
}

void draw_table(const view_context& view, const sensitivity_outcome& o, int left, int top, int bottom) {
    canvas& c = view.target;
    const length_units units = units_of(view);
    std::vector<table_line> lines{table_heading};
    for (int k = 0; k < o.table.count; ++k)
        lines.push_back(line_of(o.table.rows[static_cast<std::size_t>(k)], o.independent_count, units));
    // Each column as wide as its widest text and a gap of two characters.
    const int gap = c.text_extent("00").width;
    // Widths come from every row, including rows that will not fit below, and from the heading.
    // The last column is not measured, since nothing starts after it.
    std::array<int, column_count> x{};
    x[0] = left;
    for (int column = 1; column < column_count; ++column) {
        int widest = 0;
        for (const table_line& line : lines) widest = std::max(widest, c.text_extent(line[column - 1]).width);
        x[column] = x[column - 1] + widest + gap;
    }
    const int h = line_height(c);
    int y = top;
    for (const table_line& line : lines) {
        // A row is drawn only if its full height fits: with h 16 and bottom 100, a row at y 84 is
        // drawn and one at 85 ends the table.
        if (y + h > bottom) return;
        for (int column = 0; column < column_count; ++column)
            if (!line[column].empty()) c.text_out(x[column], y, line[column]);
        y += h;
    }
}

// A chart's frame and how errors and radii map onto it.
struct chart_frame {
    // error_high must be above error_low, or y_of divides by zero; draw_chart widens the range
    // before it builds the frame.
    int left, right, top, bottom;
    double error_low, error_high;
    int x_of(double radius_m) const {
        return pixel(left + (right - left) * radius_m / static_cast<double>(sensitivity_radii_m.back()));
    }
    int y_of(double error) const {
        // Pixels grow downward, so the error is subtracted from the bottom. With top 20, bottom
        // 120 and a range of 1 to 3, an error of 2.5 lands at 120 - 100 * 0.75 = 45.
        return pixel(bottom - (bottom - top) * (error - error_low) / (error_high - error_low));
    }
};

const pen& series_pen(const colour_set& colours, int axis) {
    switch (axis) {
        case 0:
            return colours.best_pen;
        case 1:
            return colours.worst_pen;
        case 2:
            return colours.current_pen;
        default:
            return colours.text_pen;
    }
}

// The pens of the axes and of the neighbourhood, each beside its name.
int draw_legend(const view_context& view, int left, int top) {
    canvas& c = view.target;
    const int h = line_height(c);
    const int stroke = c.text_extent("000").width;
    int x = left;
    for (int axis = 0; axis <= sensitivity_any_axis; ++axis) {
        c.select_pen(series_pen(view.colours, axis));
        c.move_to(x, top + h / 2);
        c.line_to(x + stroke, top + h / 2);
        x += stroke + c.text_extent("0").width;
        c.text_out(x, top, axis_names[axis]);
        x += c.text_extent(axis_names[axis]).width + stroke;
    }
    return top + h;
}

// Each curve starts from the arrangement itself at radius 0; a row that could not be scored
// leaves its point out.
void draw_series(const view_context& view, const sensitivity_outcome& o, const chart_frame& f, int32_t point,
                 int axis) {
    std::vector<int> xs{f.x_of(0.0)};
    std::vector<int> ys{f.y_of(o.table.optimum_error)};
    for (int k = 0; k < o.table.count; ++k) {
        const sensitivity_row& row = o.table.rows[static_cast<std::size_t>(k)];
        // Points are joined in table order, so the curve runs left to right only while an
        // element's rows for one axis come by increasing radius.
        if (row.point != point || row.axis != axis || row.code != 0) continue;
        xs.push_back(f.x_of(row.radius_m));
        ys.push_back(f.y_of(row.error));
    }
    // The starting point alone makes no line, so an axis without scored rows draws nothing.
    if (xs.size() < 2) return;
    view.target.select_pen(series_pen(view.colours, axis));
    view.target.polyline(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

void draw_chart(const view_context& view, const sensitivity_outcome& o, int32_t point, int left, int right, int top,
                int height) {
    canvas& c = view.target;
    const length_units units = units_of(view);
    const int h = line_height(c);
    // Starting from the optimum's error keeps the radius 0 point, which every curve begins at,
    // inside the range.
    double low = o.table.optimum_error;
    double high = low;
    for (int k = 0; k < o.table.count; ++k) {
        const sensitivity_row& row = o.table.rows[static_cast<std::size_t>(k)];
        if (row.point != point || row.code != 0) continue;
        low = std::min(low, static_cast<double>(row.error));
        high = std::max(high, static_cast<double>(row.error));
    }
    double span = high - low;
    // The floor of 1.0 keeps the span positive even at an error of 0. A flat chart at 4.0 gets a
    // span of 0.4, and the margins then make the range 3.98 to 4.02.
    if (!(span > 0.0)) span = std::max(std::fabs(low), 1.0) * flat_span;
    low -= span * chart_margin;
    high += span * chart_margin;
    const std::string low_text = real_text(low, chart_label_digits);
    const std::string high_text = real_text(high, chart_label_digits);
    const int label_width = std::max(c.text_extent(low_text).width, c.text_extent(high_text).width);
    const int gap = c.text_extent("0").width;
    // One line above the frame is for the element's name, and of the two below it the first takes
    // the radius labels. With h 10, top 0 and height 100 the frame runs from 10 to 80.
    chart_frame f{left + label_width + gap, right, top + h, top + height - 2 * h, low, high};
    // The frame is the height less three lines, so a chart needs at least four lines; a zero or
    // negative height also ends here.
    if (f.bottom - f.top < h || f.right <= f.left) return;

    c.text_out(f.left, top, element_name(point, o.independent_count));
    c.select_pen(view.colours.text_pen);
    c.move_to(f.left, f.top);
    c.line_to(f.left, f.bottom);
    c.line_to(f.right, f.bottom);
    c.text_out(left, f.top, high_text);
    c.text_out(left, f.bottom - h, low_text);
    for (const float r : sensitivity_radii_m) {
        const std::string text = radius_text(r, units);
        c.text_out(f.x_of(r) - c.text_extent(text).width, f.bottom, text);
    }
    for (int axis = 0; axis <= sensitivity_any_axis; ++axis) draw_series(view, o, f, point, axis);
}

void draw_charts(const view_context& view, const sensitivity_outcome& o, int left, int right, int top, int bottom) {
    std::vector<int32_t> points;
    for (int k = 0; k < o.table.count; ++k) {
        const int32_t point = o.table.rows[static_cast<std::size_t>(k)].point;
        // Only the previous point is compared, so an element's rows must stand together: points 0,
        // 0, 1, 1 give two charts, but 0, 1, 0 would give three.
        if (points.empty() || points.back() != point) points.push_back(point);
    }
    if (points.empty()) return;
    const int h = line_height(view.target);
    const int charts_top = draw_legend(view, left, top);
    const int count = static_cast<int>(points.size());
    // The early return above keeps count from being zero. With h 10 and 300 pixels left, three
    // charts get 100 each, while a single one is held to 140.
    const int height = std::min((bottom - charts_top) / count, chart_most_lines * h);
    for (int i = 0; i < count; ++i)
        draw_chart(view, o, points[static_cast<std::size_t>(i)], left, right, charts_top + i * height, height);
}

// One line in the normal font at the cursor, wrapped within the rectangle.
void write_line(const view_context& view, const std::string& text) {
    view.select(font_normal);
    const int h = line_height(view.target);
    view.cursor.x = view.area.left;
    flow_text(view.target, view.cursor, text, view.area.left, view.area.right, h);
    view.cursor.y += h;
}

}  // namespace

void draw_sensitivity_view(const view_context& view, const sensitivity_view_source& source) {
    canvas& c = view.target;
    const rectangle& area = view.area;
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    view.select(font_heading);
    centred_title(c, view.cursor, sensitivity_title, area.left, area.right, area.top);
    separator_line(c, view.cursor, view.colours.text_pen, area.left, area.right, separator_step(c));
    if (!run_has_result(*source.results)) {
        write_no_solution(view);
        return;
    }
    const sensitivity_sources& s = *source.sensitivity;
    // Tested before the outcome, which can be null while the table is being made and would
    // otherwise bring up the unavailable text.
    if (s.computing) {
        write_line(view, sensitivity_computing_text);
        return;
    }
    if (!s.outcome) {
        write_line(view, sensitivity_unavailable_text);
        return;
    }
    const sensitivity_outcome& o = *s.outcome;
    if (o.code != 0) {
        write_line(view, "The best arrangement could not be scored: " + failure_reason(o.code));
        return;
    }
    write_line(view, "Error parameter of the best arrangement: " + real_text(o.table.optimum_error, error_digits));
    // The normal font while the whole table fits in it, the small one for a long table.
    view.select(font_normal);
    // The added 1 is the heading row. 24 rows at 16 pixels need 400, so with 390 left the small
    // font is chosen, and it stays selected for the charts as well.
    if ((o.table.count + 1) * line_height(c) > area.bottom - view.cursor.y) view.select(font_small);
    const int split = pixel(area.left + (area.right - area.left) * table_fraction);
    // Drawing the table leaves the cursor where it was, so the legend starts level with the
    // heading row.
    draw_table(view, o, area.left, view.cursor.y, area.bottom);
    draw_charts(view, o, split, area.right, view.cursor.y, area.bottom);
}

}  // namespace tessaly
