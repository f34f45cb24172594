#include "views/frequency_responses_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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
// Level labels stand on round levels: 10 dB apart, or 5 dB when fewer than three 10 dB levels
// lie in the range.
constexpr double wide_level_step = 10.0;
constexpr double narrow_level_step = 5.0;
constexpr long fewest_wide_levels = 3;
constexpr long most_round_levels = 1000;
// The linear frequency labels take the first of these steps whose labels stand a space apart.
constexpr double frequency_label_steps[] = {20.0, 50.0, 100.0};
// The logarithmic axis starts here; its labels stand at these multiples of each decade where
// they stand a space apart.
constexpr double log_axis_low = 20.0;
constexpr int log_label_mantissas[] = {1, 2, 3, 5};
constexpr double lowest_three_label = 100.0;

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
// lies where it does on the screen, and over the seats' curves that are drawn.
level_range scan_levels(const optimization_results& r, int graph, const bin_range& bins, int seats) {
    level_range range;
    const auto take = [&range](float level) {
        if (level > range.max) range.max = level;
        if (level < range.min) range.min = level;
    };
    for (int which = 0; which < 3; ++which)
        for (int k = bins.first; k <= bins.last; ++k) take(r.spectra[which][graph][k]);
    for (int j = 0; j < seats; ++j)
        for (int k = bins.first; k <= bins.last; ++k) take(r.seat_spectra[j][graph][k]);
    return range;
}

// The seats whose curves are drawn: the configuration's, in a view that is neither classic
// nor placing by hand.
int seats_drawn(const spectra_view_source& source) {
    if (source.seats == nullptr || source.placing != nullptr || source.options.classic_views) return 0;
    return std::clamp(source.seats->count, 0, max_seats);
}

const pen& arrangement_pen(const colour_set& colours, int which) {
    if (which == result_worst) return colours.worst_pen;
    if (which == result_best) return colours.best_pen;
    return colours.current_pen;
}

// The seats' best curves: the best pen's colour, dashed.
pen seat_pen(const colour_set& colours) { return pen{pen_style::dashed, colours.best_pen.colour_value}; }

const char* arrangement_name(int which) {
    if (which == result_worst) return "worst";
    if (which == result_best) return "best";
    return "current";
}

// Digits of the error parameter beside a placing legend's names, as the Data view gives it.
constexpr int placing_error_digits = 5;

// The legend's text of an arrangement: while placing, its name and error parameter.
std::string legend_text(const spectra_view_source& source, int which) {
    if (source.placing == nullptr) return arrangement_name(which);
    static const char* const placing_names[3] = {"kept", "best", "placed"};
    return std::string(placing_names[which]) + " " + real_text(source.results.errors[which], placing_error_digits);
}

bool arrangement_shown(const spectra_view_source& source, int which) {
    if (source.placing != nullptr) return source.placing->shows[which];
    return source.only_best == 0 || which == result_best;
}

void draw_line(canvas& c, int x0, int y0, int x1, int y1) {
    c.move_to(x0, y0);
    c.line_to(x1, y1);
}

// The frequency axis, linear from 0 Hz or logarithmic from the lowest logarithmic frequency.
struct frequency_axis {
    axis_map map;
    bool log = false;
    bool usable() const { return map.usable; }
    bool shows(double v) const { return !log || v >= log_axis_low; }
    int operator()(double v) const { return map(log ? std::log10(v) : v); }
};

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
    frequency_axis to_x;
    bool classic;
    int level_gap;  // between a level label's right end and the level axis
};

// One graph's place and levels, for drawing its axes.
struct graph_frame {
    int y_top;
    int y_bottom;
    level_range levels;
    axis_map to_y;
    double reach;  // Hz, the end of its last stored bin
};

// The level label, level ticks, frequency ticks, labels and grid as the view drew them before
// it labelled its levels: ticks at the range's divisions, frequency steps by the spectra's
// reach.
void draw_classic_axes(const layout& l, const graph_frame& g) {
    canvas& target = l.view.target;
    const colour_set& colours = l.view.colours;
    const int y_top = g.y_top;
    const int y_bottom = g.y_bottom;
    const level_range& levels = g.levels;
    const axis_map& to_y = g.to_y;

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
    font_fitting(target, l.view.fonts.font[font_small_rotated], label, y_bottom - y_top);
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

    if (!l.to_x.usable()) return;
    l.view.select(font_small);
    const double tick_step = step_for_reach(g.reach, 100.0, 50.0, 20.0);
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
    const double grid_step = step_for_reach(g.reach, 20.0, 10.0, 5.0);
    target.select_pen(colours.grid_pen);
    for (long i = 1;; ++i) {
        const double v = static_cast<double>(i) * grid_step;
        if (v > l.fmax) break;
        const int x = l.to_x(v);
        draw_line(target, x, y_top + 1, x, y_bottom);
    }
}

// The round levels inside a graph's scanned range and the step between them.
struct round_levels {
    double step = wide_level_step;
    std::vector<long> values;  // dB
};
round_levels round_levels_in(const level_range& levels) {
    round_levels found;
    for (double step : {wide_level_step, narrow_level_step}) {
        found.step = step;
        found.values.clear();
        const double first = std::ceil(levels.min / step);
        const double last = std::floor(levels.max / step);
        // No stored spectrum spans more than a few hundred dB; a range beyond that is no
        // level range to label.
        if (!(last >= first) || last - first > most_round_levels) return {};
        for (auto i = static_cast<long>(first); i <= static_cast<long>(last); ++i)
            found.values.push_back(i * static_cast<long>(step));
        if (static_cast<long>(found.values.size()) >= fewest_wide_levels) break;
    }
    return found;
}

std::string level_text(long level) { return std::to_string(level); }

// Whether a graph's levels have a range to scale by, as the curves need.
bool has_level_range(const level_range& levels) { return map_between(levels.min, levels.max, 0.0, 1.0).usable; }

// The widest level label of either graph, in the font selected.
int widest_level_label(canvas& c, const optimization_results& r, int seats) {
    int widest = 0;
    for (int graph : {short_term, long_term}) {
        const level_range levels = scan_levels(r, graph, plotted_bins(r, graph), seats);
        if (!has_level_range(levels)) continue;
        for (long level : round_levels_in(levels).values)
            widest = std::max(widest, c.text_extent(level_text(level)).width);
    }
    return widest;
}

// A label centred under the frequency axis at x, on the row starting at y, unless it would
// come within a space of the last label written on that row (whose right end is `*end`).
void centred_label(canvas& c, int x, int y, const std::string& text, int space, int* end) {
    const int w = c.text_extent(text).width;
    const int left = x - w / 2;
    if (left < *end + space) return;
    c.text_out(left, y, text);
    *end = left + w;
}

// Whether labels of every multiple of step up to fmax stand a space apart.
bool labels_fit(canvas& c, const layout& l, double step, int space) {
    int end = std::numeric_limits<int>::min() / 2;
    for (long i = 0; static_cast<double>(i) * step <= l.fmax; ++i) {
        const double v = static_cast<double>(i) * step;
        const int w = c.text_extent(real_text(v, frequency_label_digits)).width;
        const int left = l.to_x(v) - w / 2;
        if (left < end + space) return false;
        end = left + w;
    }
    return true;
}

// The frequencies a logarithmic axis ticks: every whole multiple of each decade from its
// lowest frequency to fmax.
std::vector<double> log_ticks(double fmax) {
    std::vector<double> ticks;
    for (double decade = log_axis_low / 2.0; decade <= fmax; decade *= 10.0)
        for (int m = 1; m <= 9; ++m) {
            const double v = m * decade;
            if (v >= log_axis_low && v <= fmax) ticks.push_back(v);
        }
    return ticks;
}

bool is_log_label(double v) {
    for (int m : log_label_mantissas) {
        for (double decade = log_axis_low / 2.0; decade <= v; decade *= 10.0)
            if (v == m * decade && (m != 3 || v >= lowest_three_label)) return true;
    }
    return false;
}

void draw_level_axis(const layout& l, const graph_frame& g) {
    canvas& target = l.view.target;
    const round_levels levels = g.to_y.usable ? round_levels_in(g.levels) : round_levels{};
    const std::string title = "Level (dB) " + level_text(static_cast<long>(levels.step)) + "dB/division";
    font_fitting(target, l.view.fonts.font[font_small_rotated], title, g.y_bottom - g.y_top);
    const int title_width = target.text_extent(title).width;
    target.text_out(l.view.area.left, pixel((g.y_bottom + g.y_top) * 0.5) + title_width / 2, title);

    // Written from the lowest up; a label that would meet the one below it is left out.
    l.view.select(font_small);
    const int tick_end = l.x_left + (l.x_right - l.x_left) / level_tick_divisor;
    int lowest_free = std::numeric_limits<int>::max();
    for (long level : levels.values) {
        const int y = g.to_y(static_cast<double>(level));
        draw_line(target, l.x_left, y, tick_end, y);
        const std::string text = level_text(level);
        const int top = y - l.s / 2;
        if (top + l.s > lowest_free) continue;
        target.text_out(l.x_left - l.level_gap - target.text_extent(text).width, top, text);
        lowest_free = top;
    }

    // The range's even divisions stay as grid lines when the grid is on.
    if (l.view.preferences.frequency_grid != 1 || !g.to_y.usable) return;
    const double range = static_cast<double>(g.levels.max) - g.levels.min;
    long divisions = static_cast<long>(std::trunc(range / wide_level_step));
    if (divisions < fewest_wide_levels) divisions = static_cast<long>(std::trunc(range / narrow_level_step));
    if (divisions > most_round_levels) return;
    target.select_pen(l.view.colours.grid_pen);
    for (long i = 1; i < divisions; ++i) {
        const int y = g.to_y(g.levels.min + range * static_cast<double>(i) / static_cast<double>(divisions));
        draw_line(target, l.x_left + 1, y, l.x_right, y);
    }
    target.select_pen(l.view.colours.text_pen);
}

void draw_frequency_axis(const layout& l, const spectra_view_source& source, const graph_frame& g) {
    canvas& target = l.view.target;
    l.view.select(font_small);
    const int space = target.text_extent(" ").width;
    const int tick_top = pixel(g.y_bottom - (g.y_bottom - g.y_top) * frequency_tick_fraction);
    const int label_y = g.y_bottom + 1;

    std::vector<double> ticks;
    std::vector<double> grid;
    if (l.to_x.log) {
        ticks = log_ticks(l.fmax);
        grid = ticks;
    } else {
        double step = frequency_label_steps[std::size(frequency_label_steps) - 1];
        for (double candidate : frequency_label_steps)
            if (labels_fit(target, l, candidate, space)) {
                step = candidate;
                break;
            }
        for (long i = 0; static_cast<double>(i) * step <= l.fmax; ++i) ticks.push_back(static_cast<double>(i) * step);
        const double grid_step = step_for_reach(g.reach, 20.0, 10.0, 5.0);
        for (long i = 1; static_cast<double>(i) * grid_step <= l.fmax; ++i)
            grid.push_back(static_cast<double>(i) * grid_step);
    }

    int end = std::numeric_limits<int>::min() / 2;
    for (double v : ticks) {
        const int x = l.to_x(v);
        draw_line(target, x, g.y_bottom, x, tick_top);
        if (!l.to_x.log || is_log_label(v))
            centred_label(target, x, label_y, real_text(v, frequency_label_digits), space, &end);
    }

    // The band the error is computed over, marked by longer ticks with their values a row
    // lower.
    const int band_top = pixel(g.y_bottom - 2.0 * (g.y_bottom - g.y_top) * frequency_tick_fraction);
    int band_end = std::numeric_limits<int>::min() / 2;
    for (double v : {static_cast<double>(source.frequency_low), static_cast<double>(source.frequency_high)}) {
        if (!std::isfinite(v) || !l.to_x.shows(v) || v < 0.0 || v > l.fmax) continue;
        const int x = l.to_x(v);
        draw_line(target, x, g.y_bottom, x, band_top);
        centred_label(target, x, label_y + l.s, real_text(v, frequency_label_digits), space, &band_end);
    }

    if (l.view.preferences.frequency_grid != 1) return;
    target.select_pen(l.view.colours.grid_pen);
    for (double v : grid) {
        if (l.to_x.log && v == log_axis_low) continue;
        const int x = l.to_x(v);
        draw_line(target, x, g.y_top + 1, x, g.y_bottom);
    }
}

void draw_axes(const layout& l, const spectra_view_source& source, const graph_frame& g) {
    l.view.target.select_pen(l.view.colours.text_pen);
    draw_level_axis(l, g);
    if (l.to_x.usable()) draw_frequency_axis(l, source, g);
}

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

    const int seats = seats_drawn(source);
    if (graph == short_term) {
        // Legend row `row` (from 1): a line in `p` and its name after it.
        const auto legend_row = [&](int row, const pen& p, const std::string& name) {
            const int y = pixel(static_cast<double>(s) * row + l.y0);
            const int line_end = pixel((l.right - l.x_right) / legend_line_divisor + l.x_right + l.gap);
            target.select_pen(p);
            draw_line(target, caption_x, y, line_end, y);
            const int name_x = pixel(line_end + l.gap);
            font_fitting(target, fonts.font[font_small], name, l.right - name_x);
            target.text_out(name_x, pixel(y - legend_text_raise * s), name);
        };
        for (int which = result_worst; which <= result_current; ++which)
            if (arrangement_shown(source, which))
                legend_row(which + 1, arrangement_pen(colours, which), legend_text(source, which));
        if (seats > 0) legend_row(result_current + 2, seat_pen(colours), "best at the seats");
    }

    const bin_range bins = plotted_bins(r, graph);
    const level_range levels = scan_levels(r, graph, bins, seats);
    const axis_map to_y = map_between(levels.min, levels.max, y_bottom, y_top);
    const double width = r.bin_width[graph];

    // The worst is drawn last so that it ends on top. A logarithmic axis leaves out the bins
    // below its lowest frequency.
    if (to_y.usable && l.to_x.usable() && !bins.empty()) {
        std::vector<int> xs;
        std::vector<int> ys;
        const auto curve = [&](const float* levels_by_bin, const pen& p) {
            xs.clear();
            ys.clear();
            for (int k = bins.first; k <= bins.last; ++k) {
                const double f = (k - 1) * width;
                if (!l.to_x.shows(f)) continue;
                xs.push_back(l.to_x(f));
                ys.push_back(to_y(levels_by_bin[k]));
            }
            if (xs.empty()) return;
            target.select_pen(p);
            target.polyline(xs.data(), ys.data(), static_cast<int>(xs.size()));
        };
        // Under the arrangements' curves, so that the listener's stay in view.
        for (int j = 0; j < seats; ++j) curve(r.seat_spectra[j][graph], seat_pen(colours));
        for (int which : {result_current, result_best, result_worst})
            if (arrangement_shown(source, which)) curve(r.spectra[which][graph], arrangement_pen(colours, which));
    }

    const graph_frame frame{y_top, y_bottom, levels, to_y, static_cast<double>(r.last_bin[graph]) * width};
    if (l.classic)
        draw_classic_axes(l, frame);
    else
        draw_axes(l, source, frame);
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

    const bool classic = source.options.classic_views;
    const bool log = !classic && source.options.log_frequency;
    // Besides the upward title the level axis carries its labels, right-aligned a gap left of
    // it, far enough right that the first frequency label, centred under it, keeps clear of
    // them.
    int label_room = 0;
    int level_gap = 0;
    if (!classic) {
        view.select(font_small);
        const double quarter_gap = (area.right - area.left) * caption_quarter * caption_gap_fraction;
        level_gap = std::max({pixel(quarter_gap), 1, target.text_extent(log ? "20" : "0").width / 2 + 1});
        label_room = widest_level_label(target, r, seats_drawn(source)) + level_gap;
    }

    const int bottom = view_bottom_limit(area.bottom, font_set_index);
    const int x_left = area.left + 2 * rotated + label_room;
    const double quarter = (area.right - area.left) * caption_quarter;
    const int x_right = pixel(area.right - quarter);

    // The axis reaches the farther of the two spectra, and at least the optimisation range.
    double fmax = source.frequency_high;
    for (int graph : {short_term, long_term})
        fmax = std::max(fmax, static_cast<double>(r.last_bin[graph] - 1) * r.bin_width[graph]);

    const frequency_axis to_x{
        log ? map_between(std::log10(log_axis_low), std::log10(std::max(fmax, log_axis_low)), x_left, x_right)
            : map_between(0.0, fmax, x_left, x_right),
        log};
    const layout l{view, area.right, y0,      bottom,   s, x_left, x_right, quarter * caption_gap_fraction,
                   fmax, to_x,       classic, level_gap};
    for (int graph : {short_term, long_term}) draw_graph(l, source, graph);
}

}  // namespace tessaly
