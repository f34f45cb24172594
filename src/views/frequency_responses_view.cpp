#include "views/frequency_responses_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "config/units.h"
#include "views/no_solution.h"
#include "views/view_pixels.h"

namespace tessaly {

namespace {

// The plot takes the left three quarters; the captions and legend sit in the last quarter,
// a small gap right of the axis end.
constexpr double caption_quarter = 0.25;
constexpr double caption_gap_fraction = 0.02;
// A legend line is a fifth of the caption quarter long.
constexpr int legend_line_divisor = 5;
constexpr double legend_text_raise = 0.75;
// Level ticks are a sixtieth of the plot width long, frequency ticks a sixtieth of its height.
constexpr int level_tick_divisor = 60;
constexpr double frequency_tick_fraction = 0.016666666666666666;
constexpr int frequency_label_digits = 3;
// The scan of the levels starts from extremes no stored level reaches.
constexpr float level_scan_max_start = -1000000.0f;
constexpr float level_scan_min_start = 1000000.0f;

// A linear map of values onto pixels in the form the frame is laid out by: v0 is the value
// at pixel 0 and the scale is pixels per unit. It is usable only when it spans a real range
// onto distinct pixels; equal ends would make both terms divide by zero.
struct axis_map {
    double v0 = 0.0;
    double scale = 0.0;
    bool usable = false;
    int operator()(double v) const { return pixel((v - v0) * scale); }
};

// Maps value a to pixel pa and value b to pixel pb.
axis_map map_between(double a, double b, double pa, double pb) {
    axis_map m;
    if (!(b > a) || pa == pb) return m;
    m.v0 = (pb * a - b * pa) / (pb - pa);
    const double span = b - m.v0;
    if (span == 0.0) return m;
    m.scale = pb / span;
    m.usable = std::isfinite(m.v0) && std::isfinite(m.scale) && m.scale != 0.0;
    return m;
}

// The stored bins a graph plots, kept inside the 1-based spectrum so that a record that was
// never filled (bins 0) or a stray bin number reads nothing outside it.
struct bin_range {
    int first;
    int last;
    bool empty() const { return first > last; }
};
bin_range plotted_bins(const optimization_results& r, int graph) {
    return {std::max(r.first_bin[graph], 1), std::min(r.last_bin[graph], max_long_samples)};
}

struct level_range {
    float max = level_scan_max_start;
    float min = level_scan_min_start;
};

// Over all three arrangements, even when only the best is drawn, so that the best curve
// lies where it does on the screen.
level_range scan_levels(const optimization_results& r, int graph, const bin_range& bins) {
    level_range range;
    for (int which = 0; which < 3; ++which)
        for (int k = bins.first; k <= bins.last; ++k) {
            const float level = r.spectra[which][graph][k];
            if (level > range.max) range.max = level;
            if (level < range.min) range.min = level;
        }
    return range;
}

const pen& arrangement_pen(const colour_set& colours, int which) {
    if (which == result_worst) return colours.worst_pen;
    if (which == result_best) return colours.best_pen;
    return colours.current_pen;
}

const char* arrangement_name(int which) {
    if (which == result_worst) return "worst";
    if (which == result_best) return "best";
    return "current";
}

void draw_line(canvas& c, int x0, int y0, int x1, int y1) {
    c.move_to(x0, y0);
    c.line_to(x1, y1);
}

// Where the graph's reach decides the round steps: beyond 200 Hz, beyond 100 Hz, or less.
double step_for_reach(double reach, double wide, double medium, double narrow) {
    if (reach > 200.0) return wide;
    if (reach > 100.0) return medium;
    return narrow;
}

// Everything both graphs share: the rectangle, the plot's left and right ends and the
// frequency map.
struct layout {
    const view_context& view;
    int right;
    int y0;
    int bottom;
    int s;  // small font line height
    int x_left;
    int x_right;
    double gap;
    double fmax;
    axis_map to_x;
};

void draw_graph(const layout& l, const spectra_view_source& source, int graph) {
    canvas& target = l.view.target;
    const colour_set& colours = l.view.colours;
    const optimization_results& r = source.results;
    const int s = l.s;
    const int half = (l.bottom - l.y0) / 2;
    const int y_top = l.y0 + s + graph * half;
    const int y_bottom = l.bottom - 2 * s - (1 - graph) * half;
    const int caption_x = pixel(l.x_right + l.gap);

    target.select_pen(colours.text_pen);
    target.move_to(l.x_left, y_top);
    target.line_to(l.x_left, y_bottom);
    target.line_to(l.x_right, y_bottom);

    // The captions keep their places; in large print a caption wider than the space right of
    // the plot is drawn smaller rather than off the page.
    const font_set& fonts = l.view.fonts;
    const int caption_room = l.right - caption_x;
    l.view.select(font_underlined);
    const int u = line_height(target);
    if (graph == short_term) {
        const int y = pixel((y_top + y_bottom) * 0.5 - u);
        font_fitting(target, font_fitting(target, fonts.font[font_underlined], "Speaker Boundary", caption_room),
                     "Interference Response", caption_room);
        target.text_out(caption_x, y, "Speaker Boundary");
        target.text_out(caption_x, y + u, "Interference Response");
    } else {
        font_fitting(target, fonts.font[font_underlined], "'Modal' Response", caption_room);
        target.text_out(caption_x, pixel((y_top + y_bottom) * 0.5 - u * 0.5), "'Modal' Response");
    }

    font_fitting(target, fonts.font[font_small], "Frequency (Hz)", caption_room);
    target.text_out(caption_x, y_bottom - 2 * s, "Frequency (Hz)");

    const bool only_best = source.only_best != 0;
    if (graph == short_term) {
        for (int which = result_worst; which <= result_current; ++which) {
            if (only_best && which != result_best) continue;
            const int y = pixel(static_cast<double>(s) * (which + 1) + l.y0);
            const int line_end = pixel((l.right - l.x_right) / legend_line_divisor + l.x_right + l.gap);
            target.select_pen(arrangement_pen(colours, which));
            draw_line(target, caption_x, y, line_end, y);
            const int name_x = pixel(line_end + l.gap);
            font_fitting(target, fonts.font[font_small], arrangement_name(which), l.right - name_x);
            target.text_out(name_x, pixel(y - legend_text_raise * s), arrangement_name(which));
        }
    }

    const bin_range bins = plotted_bins(r, graph);
    const level_range levels = scan_levels(r, graph, bins);
    const axis_map to_y = map_between(levels.min, levels.max, y_bottom, y_top);
    const double width = r.bin_width[graph];

    // The worst is drawn last so that it ends on top.
    if (to_y.usable && l.to_x.usable && !bins.empty()) {
        const int count = bins.last - bins.first + 1;
        std::vector<int> xs(static_cast<std::size_t>(count));
        std::vector<int> ys(static_cast<std::size_t>(count));
        for (int which : {result_current, result_best, result_worst}) {
            if (only_best && which != result_best) continue;
            for (int k = bins.first; k <= bins.last; ++k) {
                xs[k - bins.first] = l.to_x((k - 1) * width);
                ys[k - bins.first] = to_y(r.spectra[which][graph][k]);
            }
            target.select_pen(arrangement_pen(colours, which));
            target.polyline(xs.data(), ys.data(), count);
        }
    }

    target.select_pen(colours.text_pen);
    const double range = static_cast<double>(levels.max) - levels.min;
    long divisions = static_cast<long>(std::trunc(range * 0.1));
    const char* label = "Level (dB) 10dB/division";
    if (divisions <= 2) {
        divisions = static_cast<long>(std::trunc(range * 0.2));
        label = "Level (dB) 5dB/division";
    }
    // Centred on its graph, the upward label would reach into the other graph's, or off the
    // page, once it is longer than the graph is high: it is drawn smaller then.
    font_fitting(target, fonts.font[font_small_rotated], label, y_bottom - y_top);
    const int label_width = target.text_extent(label).width;
    target.text_out(l.view.area.left, pixel((y_bottom + y_top) * 0.5) + label_width / 2, label);
    if (to_y.usable && divisions > 0) {
        const double division = range / static_cast<double>(divisions);
        const int tick_end = l.x_left + (l.x_right - l.x_left) / level_tick_divisor;
        for (long i = 1; i <= divisions; ++i) {
            const int y = to_y(levels.min + static_cast<double>(i) * division);
            draw_line(target, l.x_left, y, tick_end, y);
        }
    }

    if (!l.to_x.usable) return;
    const double reach = static_cast<double>(r.last_bin[graph]) * width;

    l.view.select(font_small);
    const double tick_step = step_for_reach(reach, 100.0, 50.0, 20.0);
    const int tick_top = pixel(y_bottom - (y_bottom - y_top) * frequency_tick_fraction);
    for (long i = 0;; ++i) {
        const double v = static_cast<double>(i) * tick_step;
        if (v > l.fmax) break;
        const int x = l.to_x(v);
        draw_line(target, x, y_bottom, x, tick_top);
        const std::string text = real_text(v, frequency_label_digits);
        target.text_out(x - target.text_extent(text).width / 2, y_bottom + 1, text);
    }

    if (l.view.preferences.frequency_grid != 1) return;
    const double grid_step = step_for_reach(reach, 20.0, 10.0, 5.0);
    target.select_pen(colours.grid_pen);
    for (long i = 1;; ++i) {
        const double v = static_cast<double>(i) * grid_step;
        if (v > l.fmax) break;
        const int x = l.to_x(v);
        draw_line(target, x, y_top + 1, x, y_bottom);
    }
}

}  // namespace

void draw_spectra_view(const view_context& view, int font_set_index, const spectra_view_source& source) {
    canvas& target = view.target;
    const rectangle& area = view.area;
    const optimization_results& r = source.results;

    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    view.select(font_heading);
    centred_title(target, view.cursor, "Frequency responses", area.left, area.right, area.top);
    separator_line(target, view.cursor, view.colours.text_pen, area.left, area.right, separator_step(target));
    if (!run_has_result(r)) {
        write_no_solution(view);
        return;
    }
    const int y0 = view.cursor.y;

    view.select(font_small);
    const int s = line_height(target);
    view.select(font_small_rotated);
    const int rotated = line_height(target);

    const int bottom = view_bottom_limit(area.bottom, font_set_index);
    const int x_left = area.left + 2 * rotated;
    const double quarter = (area.right - area.left) * caption_quarter;
    const int x_right = pixel(area.right - quarter);

    // The axis reaches the farther of the two spectra, and at least the optimisation range.
    double fmax = source.frequency_high;
    for (int graph : {short_term, long_term})
        fmax = std::max(fmax, static_cast<double>(r.last_bin[graph] - 1) * r.bin_width[graph]);

    const layout l{view,    area.right,
                   y0,      bottom,
                   s,       x_left,
                   x_right, quarter * caption_gap_fraction,
                   fmax,    map_between(0.0, fmax, x_left, x_right)};
    for (int graph : {short_term, long_term}) draw_graph(l, source, graph);
}

}  // namespace tessaly
