#include "views/error_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "config/units.h"
#include "views/no_solution.h"
#include "views/view_pixels.h"

namespace tessaly {

namespace {

// The x axis ends at this fraction of the rectangle's right.
constexpr double right_fraction = 0.975;
// Most x labels the axis is divided for.
constexpr double max_x_labels = 8.0;
// The y range reaches a little below the least and above the greatest error.
constexpr double y_margin_low = 0.975;
constexpr double y_margin_high = 0.975 + 0.05;
// The y-label step starts here and is halved or doubled until 4 to 10 steps span the range.
constexpr double first_y_step = 0.2;
constexpr long fewest_y_steps = 4;
constexpr long most_y_steps = 10;
constexpr int y_label_digits = 3;
// The gap between the upward captions and the scale numbers, in rotated line heights.
constexpr int caption_gap_divisor = 4;

long round_half_up(double v) { return static_cast<long>(std::floor(v + 0.5)); }

// A linear map of values onto pixels in the form the frame is laid out by: v0 is the value
// at pixel 0 and the scale is pixels per unit.
struct axis_map {
    double v0;
    double scale;
    int operator()(double v) const { return pixel((v - v0) * scale); }
};

// Maps value a to pixel pa and value b to pixel pb.
axis_map map_between(double a, double b, double pa, double pb) {
    const double v0 = (pb * a - b * pa) / (pb - pa);
    return {v0, pb / (b - v0)};
}

void write_x_labels(canvas& c, const axis_map& to_x, double last_index, int x_right, int y) {
    const double divisions = std::trunc(std::min(last_index, max_x_labels));
    const double raw_step = last_index / (divisions - 1.0);
    // A round step: one significant digit of the raw step.
    const double decade = std::pow(10.0, std::trunc(std::log10(raw_step)));
    const double step = std::trunc(raw_step / decade + 0.5) * decade;
    const long count = round_half_up(last_index / step);
    for (long i = 0; i <= count; ++i) {
        const long value = static_cast<long>(std::trunc(static_cast<double>(i) * step + 0.5));
        const int x = to_x(static_cast<double>(value));
        if (x > x_right) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%ld", value);
        c.text_out(x, y, text);
    }
}

// Labels at round values (multiples of tenths where the range allows) between lo and hi.
void write_y_labels(canvas& c, const axis_map& to_y, double lo, double hi, double history_min, double history_max,
                    int x) {
    const double label_lo = std::max(lo, static_cast<double>(round_half_up(history_min * 10.0)) * 0.1);
    const double label_hi = std::min(hi, static_cast<double>(round_half_up(history_max * 10.0)) * 0.1);
    const double range = label_hi - label_lo;
    // A flat history, or extremes that round past each other, leave no range to divide:
    // no step would ever give 4 labels, so none are written.
    if (!(range > 0.0) || !std::isfinite(range)) return;
    double step = first_y_step;
    long count = 0;
    while (count < fewest_y_steps || count > most_y_steps) {
        if (count > most_y_steps) step *= 2.0;
        if (count < fewest_y_steps) step *= 0.5;
        count = round_half_up(range / step);
    }
    // Written from the lowest up; in large print a label can be longer than the step between
    // labels, and one that would run into the label below it is left out.
    int lowest_free = std::numeric_limits<int>::max();
    for (long i = 0; i <= count; ++i) {
        const double value = static_cast<double>(i) * step + label_lo;
        const std::string text = real_text(value, y_label_digits);
        // The text runs upwards from its reference point: starting half its width below
        // the value's height centres it there.
        const int width = c.text_extent(text).width;
        const int start = pixel(to_y(value) + 0.5 * width);
        if (start >= lowest_free) continue;
        c.text_out(x, start, text);
        lowest_free = start - width;
    }
}

}  // namespace

void draw_error_graph(const view_context& view, int font_set_index, const optimization_results& results,
                      bool run_in_progress, const view_options& options) {
    canvas& target = view.target;
    const rectangle& area = view.area;
    const font_set& fonts = view.fonts;
    const colour_set& colours = view.colours;
    text_cursor& cursor = view.cursor;

    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    target.select_font(fonts.font[font_heading]);
    centred_title(target, cursor, "Error parameter progress graph", area.left, area.right, area.top);
    separator_line(target, cursor, colours.text_pen, area.left, area.right, separator_step(target));
    if (!run_in_progress && !run_has_result(results)) {
        write_no_solution(view);
        return;
    }
    target.select_font(fonts.font[font_normal]);

    const int n = results.history_count;
    if (n < error_graph_min_entries || !(results.history_index[n] > 0.0f)) {
        const char* waiting = "Waiting for first few results ...";
        const int width = target.text_extent(waiting).width;
        target.text_out((area.left + area.right - width) / 2, cursor.y, waiting);
        return;
    }

    target.select_font(fonts.font[font_small]);
    const int s = line_height(target);
    target.select_font(fonts.font[font_small_rotated]);
    const int r = line_height(target);
    const int y0 = cursor.y;

    const int bottom = view_bottom_limit(area.bottom, font_set_index);
    // The captions' column and the scale numbers' column stand a gap apart.
    const int caption_gap = options.classic_views ? 0 : r / caption_gap_divisor;
    const int x_left = area.left + 2 * r + caption_gap;
    const int x_right = pixel(area.right * right_fraction);
    const int y_top = y0 + 2 * s;
    const int y_bottom = bottom - 2 * s;

    // The x axis is the run from its first evaluation to the latest, whatever part of it
    // the compacted history still holds, so the labels are evaluation numbers.
    const double last_index = results.history_index[n];
    const axis_map to_x = map_between(0.0, last_index, x_left, x_right);

    target.select_pen(colours.text_pen);
    target.move_to(x_left, y_top);
    target.line_to(x_left, y_bottom);
    target.line_to(x_right, y_bottom);

    target.select_font(fonts.font[font_small]);
    const char* iterations = options.classic_views ? "Iterations" : "Evaluations";
    const int iterations_width = target.text_extent(iterations).width;
    target.text_out((x_left + x_right - iterations_width) / 2, pixel(2.0 * s + y_bottom), iterations);
    write_x_labels(target, to_x, last_index, x_right, pixel(static_cast<double>(s) + y_bottom));

    const double history_min = results.history_min;
    const double history_max = results.history_max;
    const double lo = history_min * y_margin_low;
    const double hi = history_max * y_margin_high;
    const axis_map to_y = map_between(lo, hi, y_bottom, y_top);

    std::vector<int> xs(static_cast<std::size_t>(n));
    std::vector<int> ys(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        xs[k - 1] = to_x(results.history_index[k]);
        ys[k - 1] = to_y(results.history_value[k]);
    }
    target.select_pen(colours.best_pen);
    target.polyline(xs.data(), ys.data(), n);

    target.select_pen(colours.text_pen);
    target.select_font(fonts.font[font_small_rotated]);
    const int label_x = x_left - 2 * r - caption_gap;
    const int error_width = target.text_extent("Error").width;
    target.text_out(label_x, pixel((y_bottom + y_top - error_width) * 0.5), "Error");
    const int worst_width = target.text_extent("Worst").width;
    target.text_out(label_x, pixel(worst_width * 0.5 + y_top), "Worst");
    const int best_width = target.text_extent("Best").width;
    target.text_out(label_x, pixel(best_width * 0.5 + y_bottom), "Best");

    write_y_labels(target, to_y, lo, hi, history_min, history_max, x_left - r);
}

}  // namespace tessaly
