#include "views/room_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/units.h"

#include "display/font_set.h"
#include "display/text_output.h"
#include "optimizer/positions.h"
#include "platform/forwarding_canvas.h"
#include "views/no_solution.h"
#include "views/view_pixels.h"

namespace tessaly {

namespace {

// Symbol half-size as a fraction of the drawing's width; held in single precision so that
// the rounding matches the layouts the view was designed on.
constexpr float symbol_fraction = 0.00625f;
// Axis arrows are a tenth of the side elevation's width, their heads a fifth of that.
constexpr double arrow_fraction = 0.1;
constexpr int arrow_head_divisor = 5;
// Legend lines run over a tenth of the front elevation's width.
constexpr double legend_line_fraction = 0.1;
// Legend texts sit three quarters of a line above their sample line.
constexpr double legend_text_raise = 0.75;

int bounded(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

constexpr int axis_x = 0;
constexpr int axis_y = 1;
constexpr int axis_z = 2;

constexpr int projection_side = 0;
constexpr int projection_plan = 1;
constexpr int projection_front = 2;

// One projection: its outline on the canvas and the room axes it shows across and up.
struct frame {
    rectangle box;  // left, top, right, bottom in pixels
    int horizontal_axis;
    int vertical_axis;
};

struct point {
    int x, y;
};

struct layout {
    double scale;  // pixels per metre
    int symbol;    // half-size of the symbols, pixels
    int y0;        // top of the drawing after centring
    frame frames[reflection_planes];
};

// Room metres (across, up) to pixels: across from the frame's left, up from its bottom.
point to_pixel(const frame& f, double scale, double across, double up) {
    return {pixel(across * scale + f.box.left), pixel(f.box.bottom - scale * up)};
}

void closed_outline(canvas& c, const point corners[4], const rectangle& clip) {
    int xs[5], ys[5];
    for (int i = 0; i < 5; ++i) {
        xs[i] = bounded(corners[i % 4].x, clip.left, clip.right);
        ys[i] = bounded(corners[i % 4].y, clip.top, clip.bottom);
    }
    c.polyline(xs, ys, 5);
}

void frame_outline(canvas& c, const rectangle& r) {
    const point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    closed_outline(c, corners, r);
}

// Symbols are cut by clamping every corner into `clip`, so one standing at a wall shows only
// its part inside the room.
void listener_square(canvas& c, point p, int s, const rectangle& clip) {
    const point corners[4] = {{p.x - s, p.y - s}, {p.x - s, p.y + s}, {p.x + s, p.y + s}, {p.x + s, p.y - s}};
    closed_outline(c, corners, clip);
}

void loudspeaker_diamond(canvas& c, point p, int s, const rectangle& clip) {
    const point corners[4] = {{p.x, p.y - s}, {p.x + s, p.y}, {p.x, p.y + s}, {p.x - s, p.y}};
    closed_outline(c, corners, clip);
}

// A chevron whose tip touches the wall at p and whose arms open away from the room, in the
// direction opposite to (dh, dv) (dv counts upwards in room terms, downwards on the canvas).
void reflection_marker(canvas& c, point p, int s, int dh, int dv) {
    int xs[3], ys[3];
    if (dv != 0) {
        xs[0] = p.x + s;
        ys[0] = p.y + 2 * dv * s;
        xs[2] = p.x - s;
        ys[2] = p.y + 2 * dv * s;
    } else {
        xs[0] = p.x - 2 * dh * s;
        ys[0] = p.y + s;
        xs[2] = p.x - 2 * dh * s;
        ys[2] = p.y - s;
    }
    xs[1] = p.x;
    ys[1] = p.y;
    c.polyline(xs, ys, 3);
}

const pen& arrangement_pen(const colour_set& colours, int which) {
    switch (which) {
        case result_worst:
            return colours.worst_pen;
        case result_best:
            return colours.best_pen;
        default:
            return colours.current_pen;
    }
}

// The pen each wall's markers are drawn in, which is also the treatment suggested for that
// surface: worst = absorption, best = diffusion, current = absorption/diffusion. Rows are the
// side elevation, plan and front elevation; columns the walls at across 0, up 0, across full
// and up full. So the front wall and floor get absorption/diffusion, the rear wall diffusion,
// the side walls and the ceiling absorption.
constexpr int treatment[reflection_planes][plane_walls] = {
    {result_current, result_current, result_best, result_worst},
    {result_current, result_worst, result_best, result_worst},
    {result_worst, result_current, result_worst, result_worst},
};

// Where a reflection point at `along` metres lies on wall k of a projection, and the
// direction its marker points in.
struct wall_place {
    double across, up;
    int dh, dv;
};

wall_place wall_position(int wall, double along, double room_across, double room_up) {
    switch (wall) {
        case 0:
            return {0.0, along, 1, 0};
        case 1:
            return {along, 0.0, 0, 1};
        case 2:
            return {room_across, along, -1, 0};
        default:
            return {along, room_up, 0, -1};
    }
}

bool finite(const float p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void draw_arrangement(canvas& c, const colour_set& colours, const layout& l, const room_configuration& configuration,
                      const reflection_point_table& reflections, int which, const float vector[]) {
    const float* dims = configuration.room_dimensions;
    const float* listener = &vector[listener_element(configuration, 0)];
    const pen& own_pen = arrangement_pen(colours, which);

    c.select_pen(own_pen);
    // A position that could not be derived (non-finite) has no place to be drawn at.
    if (finite(listener)) {
        for (const frame& f : l.frames) {
            listener_square(c, to_pixel(f, l.scale, listener[f.horizontal_axis], listener[f.vertical_axis]), l.symbol,
                            f.box);
        }
    }

    for (int j = 0; j < source_count(configuration); ++j) {
        // Dependent loudspeakers follow their controlling loudspeaker by the same rule the
        // engine places them with.
        const placed_source placed = place_source(configuration, j, vector, listener);
        c.select_pen(own_pen);
        if (finite(placed.position)) {
            for (const frame& f : l.frames) {
                loudspeaker_diamond(
                    c, to_pixel(f, l.scale, placed.position[f.horizontal_axis], placed.position[f.vertical_axis]),
                    l.symbol, f.box);
            }
        }
        for (int p = 0; p < reflection_planes; ++p) {
            const frame& f = l.frames[p];
            for (int k = 0; k < plane_walls; ++k) {
                const float along = reflections[j][p][k];
                if (!std::isfinite(along)) continue;
                const wall_place w = wall_position(k, along, dims[f.horizontal_axis], dims[f.vertical_axis]);
                c.select_pen(arrangement_pen(colours, treatment[p][k]));
                reflection_marker(c, to_pixel(f, l.scale, w.across, w.up), l.symbol, w.dh, w.dv);
            }
        }
    }
}

// The seats' own symbols are half the listener's, so that a seat beside the listener in one
// projection, or standing on it in another, still reads as a second place to listen.
int seat_symbol(int listener_symbol) { return std::max(1, listener_symbol / 2); }

// Where seat k of an arrangement is: its offset from the arrangement's listener.
void seat_position(const room_configuration& configuration, const float listener[3], int k, float at[3]) {
    for (int axis = 0; axis < 3; ++axis) at[axis] = listener[axis] + configuration.seats.offset[k][axis];
}

int seat_count(const room_configuration& configuration) { return std::clamp(configuration.seats.count, 0, max_seats); }

void draw_seats(canvas& c, const colour_set& colours, const layout& l, const room_configuration& configuration,
                int which, const float vector[]) {
    const float* listener = &vector[listener_element(configuration, 0)];
    c.select_pen(arrangement_pen(colours, which));
    for (int k = 0; k < seat_count(configuration); ++k) {
        float at[3];
        seat_position(configuration, listener, k, at);
        if (!finite(at)) continue;
        for (const frame& f : l.frames)
            listener_square(c, to_pixel(f, l.scale, at[f.horizontal_axis], at[f.vertical_axis]), seat_symbol(l.symbol),
                            f.box);
    }
}

// Pixel areas, right and bottom exclusive, that a new text must not cover.
struct area_box {
    int left, top, right, bottom;
};

bool overlaps(const area_box& a, const area_box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Forwards every call to the view's canvas and remembers where ink went: each segment's
// extent (a frame line stays one pixel wide, a symbol's edge covers its corner box) and each
// text's cell, so that later texts and arrows can be put where nothing is.
class clearance_canvas : public forwarding_canvas {
public:
    explicit clearance_canvas(canvas& target) : forwarding_canvas(target) {}

    void move_to(int x, int y) override {
        x_ = x;
        y_ = y;
        forwarding_canvas::move_to(x, y);
    }
    void line_to(int x, int y) override {
        segment(x_, y_, x, y);
        x_ = x;
        y_ = y;
        forwarding_canvas::line_to(x, y);
    }
    void polyline(const int* xs, const int* ys, int count) override {
        for (int i = 1; i < count; ++i) segment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
        forwarding_canvas::polyline(xs, ys, count);
    }
    void draw_rectangle(const rectangle& r) override {
        taken_.push_back({r.left, r.top, r.right, r.bottom});
        forwarding_canvas::draw_rectangle(r);
    }
    void set_text_align(text_align_vertical v, text_align_horizontal h) override {
        align_v_ = v;
        align_h_ = h;
        forwarding_canvas::set_text_align(v, h);
    }
    void text_out(int x, int y, std::string_view text) override {
        taken_.push_back(text_box(x, y, text));
        forwarding_canvas::text_out(x, y, text);
    }

    // The cell a horizontal text written at (x, y) with the current alignment would fill.
    area_box text_box(int x, int y, std::string_view text) {
        const text_size size = target().text_extent(text);
        int left = x;
        if (align_h_ == text_align_horizontal::centre) left = x - size.width / 2;
        if (align_h_ == text_align_horizontal::right) left = x - size.width;
        int top = y;
        if (align_v_ == text_align_vertical::baseline) top = y - target().metrics().ascent;
        if (align_v_ == text_align_vertical::bottom) top = y - size.height;
        return {left, top, left + size.width, top + size.height};
    }
    bool is_free(const area_box& b) const {
        return std::none_of(taken_.begin(), taken_.end(), [&](const area_box& t) { return overlaps(t, b); });
    }
    void take(const area_box& b) { taken_.push_back(b); }

private:
    void segment(int x0, int y0, int x1, int y1) {
        taken_.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1});
    }

    std::vector<area_box> taken_;
    int x_ = 0, y_ = 0;
    text_align_vertical align_v_ = text_align_vertical::top;
    text_align_horizontal align_h_ = text_align_horizontal::left;
};

bool inside(const area_box& b, const rectangle& r) {
    return b.left >= r.left && b.top >= r.top && b.right <= r.right && b.bottom <= r.bottom;
}

// A loudspeaker's name and label, "Left main (ILS1)", or the label alone without a name.
std::string marker_label(const room_configuration& configuration, const speaker_name_list* names, int k) {
    const bool dependent = k >= configuration.independent_count;
    const int number = dependent ? k - configuration.independent_count + 1 : k + 1;
    const std::string label = (dependent ? "DLS" : "ILS") + std::to_string(number);
    const int32_t index =
        dependent ? configuration.dependent[number - 1].name_index : configuration.independent[number - 1].name_index;
    if (names == nullptr || index <= 0 || index >= max_names) return label;
    const char* entry = names->speaker_names[index];
    const std::string name(entry, std::find(entry, entry + name_bytes, '\0'));
    if (name.empty()) return label;
    return name + " (" + label + ")";
}

struct marker_group {
    point centre;
    std::string text;
};

// Writes `text` in the first of right, left, above and below the symbol at p whose cell is
// clear and inside the view; then, further out in the same order, until one is.
void place_label(clearance_canvas& c, point p, int s, const std::string& text, const rectangle& area) {
    const text_size size = c.text_extent(text);
    const int gap = std::max(2, s / 2);
    for (int reach = 0; reach < 12; ++reach) {
        const int far = s + gap + reach * (size.height / 2 + gap);
        const point corners[4] = {{p.x + far, p.y - size.height / 2},
                                  {p.x - far - size.width, p.y - size.height / 2},
                                  {p.x - size.width / 2, p.y - far - size.height},
                                  {p.x - size.width / 2, p.y + far}};
        for (const point& at : corners) {
            const area_box b{at.x, at.y, at.x + size.width, at.y + size.height};
            if (!inside(b, area) || !c.is_free(b)) continue;
            c.text_out(at.x, at.y, text);
            return;
        }
    }
}

// One label per group of markers that stand within a symbol's size of each other.
void label_markers(clearance_canvas& c, const std::vector<marker_group>& markers, int s, const rectangle& area) {
    std::vector<marker_group> groups;
    for (const marker_group& m : markers) {
        auto near = std::find_if(groups.begin(), groups.end(), [&](const marker_group& g) {
            return std::abs(g.centre.x - m.centre.x) <= 2 * s && std::abs(g.centre.y - m.centre.y) <= 2 * s;
        });
        if (near == groups.end())
            groups.push_back(m);
        else
            near->text += ", " + m.text;
    }
    for (const marker_group& g : groups) place_label(c, g.centre, s, g.text, area);
}

void horizontal_arrow(canvas& c, int x, int y, int n, int b, const char* label) {
    c.move_to(x, y);
    c.line_to(x + n, y);
    c.move_to(x + n - b, y - b);
    c.line_to(x + n, y);
    c.line_to(x + n - b, y + b);
    c.set_text_align(text_align_vertical::baseline, text_align_horizontal::left);
    c.text_out(x + n + b, y, label);
}

void vertical_arrow(canvas& c, int x, int y, int n, int b, const char* label) {
    c.move_to(x, y);
    c.line_to(x, y - n);
    c.move_to(x - b, y - n + b);
    c.line_to(x, y - n);
    c.line_to(x + b, y - n + b);
    c.set_text_align(text_align_vertical::bottom, text_align_horizontal::left);
    c.text_out(x, y - n - b, label);
}

void draw_axis_arrows(canvas& c, const layout& l, int s, int r) {
    const rectangle& side = l.frames[projection_side].box;
    const rectangle& plan = l.frames[projection_plan].box;
    const rectangle& front = l.frames[projection_front].box;
    const int n = pixel((side.right - side.left) * arrow_fraction);
    const int b = n / arrow_head_divisor;
    horizontal_arrow(c, side.left, side.bottom + r, n, b, "x");
    horizontal_arrow(c, front.left, side.bottom + r, n, b, "y");
    vertical_arrow(c, side.left - s, side.bottom, n, b, "z");
    vertical_arrow(c, front.left - s, side.bottom, n, b, "z");
    vertical_arrow(c, side.left - s, plan.bottom, n, b, "y");
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
}

// The arrow and its label where they cover nothing drawn: first where the layout puts them,
// then moved along their frame's edge, then away from it.
void clear_horizontal_arrow(clearance_canvas& c, int x, int y, int n, int b, int reach, const char* label) {
    c.set_text_align(text_align_vertical::baseline, text_align_horizontal::left);
    for (int dy = 0; dy <= b; dy += std::max(1, b / 2)) {
        for (int dx = 0; dx <= reach; dx += std::max(1, b)) {
            const area_box line{x + dx, y + dy - b, x + dx + n + 1, y + dy + b + 1};
            if (c.is_free(line) && c.is_free(c.text_box(x + dx + n + b, y + dy, label))) {
                horizontal_arrow(c, x + dx, y + dy, n, b, label);
                return;
            }
        }
    }
    horizontal_arrow(c, x, y, n, b, label);
}

void clear_vertical_arrow(clearance_canvas& c, int x, int y, int n, int b, int reach, const char* label) {
    c.set_text_align(text_align_vertical::bottom, text_align_horizontal::left);
    for (int dx = 0; dx <= 3 * b; dx += std::max(1, b / 2)) {
        for (int dy = 0; dy <= reach; dy += std::max(1, b / 2)) {
            const area_box line{x - dx - b, y - dy - n, x - dx + b + 1, y - dy + 1};
            if (c.is_free(line) && c.is_free(c.text_box(x - dx, y - dy - n - b, label))) {
                vertical_arrow(c, x - dx, y - dy, n, b, label);
                return;
            }
        }
    }
    vertical_arrow(c, x, y, n, b, label);
}

void draw_clear_axis_arrows(clearance_canvas& c, const layout& l, int s, int r) {
    const rectangle& side = l.frames[projection_side].box;
    const rectangle& plan = l.frames[projection_plan].box;
    const rectangle& front = l.frames[projection_front].box;
    const int n = pixel((side.right - side.left) * arrow_fraction);
    const int b = n / arrow_head_divisor;
    clear_horizontal_arrow(c, side.left, side.bottom + r, n, b, side.right - side.left - 2 * n, "x");
    clear_horizontal_arrow(c, front.left, side.bottom + r, n, b, front.right - front.left - 2 * n, "y");
    clear_vertical_arrow(c, side.left - s, side.bottom, n, b, side.bottom - side.top - 2 * n, "z");
    clear_vertical_arrow(c, front.left - s, side.bottom, n, b, side.bottom - side.top - 2 * n, "z");
    clear_vertical_arrow(c, side.left - s, plan.bottom, n, b, plan.bottom - plan.top - 2 * n, "y");
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
}

// A room size written upwards along a vertical edge at x, or across a horizontal one at y,
// at the first of the places given (as fractions along the edge) that covers nothing.
void vertical_size(clearance_canvas& c, const std::string& text, const int xs[], int x_count, const rectangle& edge,
                   const rectangle& area) {
    const text_size size = c.text_extent(text);
    static const double places[] = {0.5, 0.25, 0.75, 0.1, 0.9};
    for (int i = 0; i < x_count; ++i) {
        for (double place : places) {
            const int y = pixel(edge.bottom - (edge.bottom - edge.top) * place + size.width * 0.5);
            const area_box b{xs[i], y - size.width, xs[i] + size.height, y};
            if (!inside(b, area) || !c.is_free(b)) continue;
            c.take(b);
            c.text_out(xs[i], y, text);
            return;
        }
    }
}

void horizontal_size(clearance_canvas& c, const std::string& text, const int ys[], int y_count, const rectangle& edge,
                     const rectangle& area) {
    const text_size size = c.text_extent(text);
    static const double places[] = {0.5, 0.25, 0.75, 0.1, 0.9};
    for (int i = 0; i < y_count; ++i) {
        for (double place : places) {
            const int x = pixel(edge.left + (edge.right - edge.left) * place - size.width * 0.5);
            const area_box b{x, ys[i], x + size.width, ys[i] + size.height};
            if (!inside(b, area) || !c.is_free(b)) continue;
            c.text_out(x, ys[i], text);
            return;
        }
    }
}

void draw_room_sizes(clearance_canvas& c, const view_context& view, const layout& l,
                     const room_configuration& configuration) {
    const length_units units =
        view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
    const char* unit = units == length_units::metres ? " m" : "";
    const auto text_of = [&](int axis) { return format_length(configuration.room_dimensions[axis], units) + unit; };
    const rectangle& plan = l.frames[projection_plan].box;
    const rectangle& side = l.frames[projection_side].box;
    view.select(font_small);
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    const int h = c.metrics().height;
    const int length_ys[] = {plan.top - h, plan.bottom + 1};
    horizontal_size(c, text_of(axis_x), length_ys, 2, plan, view.area);
    view.select(font_small_rotated);
    const int plan_xs[] = {plan.left - h, plan.right + 1};
    vertical_size(c, text_of(axis_y), plan_xs, 2, plan, view.area);
    const int side_xs[] = {side.left - h, side.right + 1};
    vertical_size(c, text_of(axis_z), side_xs, 2, side, view.area);
    view.select(font_small);
}

// Every loudspeaker of the best arrangement named beside its marker in each projection, and
// the listener called so.
void draw_marker_labels(clearance_canvas& c, const view_context& view, const layout& l,
                        const room_configuration& configuration, const speaker_name_list* names, const float vector[]) {
    const float* listener = &vector[listener_element(configuration, 0)];
    view.select(font_small);
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    for (const frame& f : l.frames) {
        std::vector<marker_group> markers;
        for (int j = 0; j < source_count(configuration); ++j) {
            const placed_source placed = place_source(configuration, j, vector, listener);
            if (!finite(placed.position)) continue;
            markers.push_back(
                {to_pixel(f, l.scale, placed.position[f.horizontal_axis], placed.position[f.vertical_axis]),
                 marker_label(configuration, names, j)});
        }
        label_markers(c, markers, l.symbol, view.area);
        // The listener and its seats: a seat standing on the listener in this projection
        // shares its label.
        std::vector<marker_group> listening;
        if (finite(listener))
            listening.push_back(
                {to_pixel(f, l.scale, listener[f.horizontal_axis], listener[f.vertical_axis]), "listener"});
        for (int k = 0; k < seat_count(configuration); ++k) {
            float at[3];
            seat_position(configuration, listener, k, at);
            if (finite(at))
                listening.push_back({to_pixel(f, l.scale, at[f.horizontal_axis], at[f.vertical_axis]),
                                     "seat " + std::to_string(k + 1)});
        }
        label_markers(c, listening, l.symbol, view.area);
    }
}

// The arrangements the legend names, by result slot.
struct legend_rows {
    const char* names[3];
    bool shows[3];
    bool placing;
};

void draw_legend(canvas& c, const colour_set& colours, const font_description& small, const layout& l,
                 const rectangle& area, const legend_rows& rows) {
    const rectangle& front = l.frames[projection_front].box;
    const int line_step = line_height(c);
    const int half = c.metrics().height / 2;
    const int s = l.symbol;
    const int xf = front.left;
    const int line_end = pixel((front.right - xf) * legend_line_fraction + xf);

    // The legend keeps its rows; in large print, where its longest texts would run past the
    // rectangle's right, all of it is written in one smaller size.
    const int text_x = xf + 2 * s;
    font_description legend = small;
    for (const char* text : {"Geometric reflection point", " - suggested treatment", "listener", "loudspeaker"})
        legend = font_fitting(c, legend, text, area.right - text_x);
    for (const char* text : {"worst", "best", "current", "absorption", "diffusion", "absorption/diffusion"})
        legend = font_fitting(c, legend, text, area.right - (line_end + s));
    if (rows.placing) legend = font_fitting(c, legend, rows.names[result_current], area.right - (line_end + s));

    for (int i = 0; i < 3; ++i) {
        if (!rows.shows[i]) continue;
        const int y = l.y0 + (i + 1) * line_step;
        c.select_pen(arrangement_pen(colours, i));
        c.move_to(xf, y);
        c.line_to(line_end, y);
        c.text_out(line_end + s, pixel(y - line_step * legend_text_raise), rows.names[i]);
    }

    c.select_pen(colours.text_pen);
    const int listener_row = l.y0 + 5 * line_step;
    listener_square(c, {xf, listener_row}, s, area);
    c.text_out(text_x, listener_row - half, "listener");
    const int loudspeaker_row = l.y0 + 7 * line_step;
    loudspeaker_diamond(c, {xf, loudspeaker_row}, s, area);
    c.text_out(text_x, loudspeaker_row - half, "loudspeaker");
    const int marker_row = l.y0 + 9 * line_step;
    reflection_marker(c, {xf, marker_row}, s, 0, 1);
    int y = marker_row - half;
    c.text_out(text_x, y, "Geometric reflection point");
    y += line_step;
    c.text_out(text_x, y, " - suggested treatment");
    y += line_step;

    static const char* const treatments[3] = {"absorption", "diffusion", "absorption/diffusion"};
    for (int t = 0; t < 3; ++t) {
        y += line_step;
        c.select_pen(arrangement_pen(colours, t));
        c.move_to(text_x, y);
        c.line_to(line_end, y);
        c.text_out(line_end + s, y - half, treatments[t]);
    }
}

constexpr const char* axis_names[3] = {"x", "y", "z"};

// The ring around the element the keys move stands this many pixels outside its marker.
constexpr int selection_ring_px = 3;

void draw_selection(canvas& c, const colour_set& colours, const layout& l, const room_configuration& configuration,
                    const float vector[], int element) {
    const bool listener = element == 0;
    const float* at = &vector[listener ? listener_element(configuration, 0) : 3 * (element - 1)];
    if (!finite(at)) return;
    c.select_pen(colours.current_pen);
    const int s = l.symbol + selection_ring_px;
    for (const frame& f : l.frames) {
        const point p = to_pixel(f, l.scale, at[f.horizontal_axis], at[f.vertical_axis]);
        if (listener)
            listener_square(c, p, s, f.box);
        else
            loudspeaker_diamond(c, p, s, f.box);
    }
}

// The limit a move met, across every projection that shows its axis.
void draw_limit_lines(canvas& c, const colour_set& colours, const layout& l, const placing_limit& limit) {
    c.select_pen(pen{pen_style::dashed, colours.text_pen.colour_value});
    for (const frame& f : l.frames) {
        const rectangle& b = f.box;
        if (f.horizontal_axis == limit.axis) {
            const int x = to_pixel(f, l.scale, limit.value_m, 0.0).x;
            c.move_to(x, b.top);
            c.line_to(x, b.bottom);
        }
        if (f.vertical_axis == limit.axis) {
            const int y = to_pixel(f, l.scale, 0.0, limit.value_m).y;
            c.move_to(b.left, y);
            c.line_to(b.right, y);
        }
    }
    c.select_pen(colours.text_pen);
}

std::string element_name(const room_configuration& configuration, const speaker_name_list* names, int element) {
    if (element == 0) return "The listener";
    return marker_label(configuration, names, element - 1);
}

// "ILS1 stops at its box's maximum y: 2.40 m".
std::string limit_text(const room_configuration& configuration, const speaker_name_list* names,
                       const placing_limit& limit, length_units units) {
    const char* end = limit.at_maximum ? "maximum " : "minimum ";
    std::string what;
    switch (limit.kind) {
        case placing_limit_kind::room:
            what = std::string("the room's ") + end;
            break;
        case placing_limit_kind::listener:
            what = "the listener's ";
            break;
        default:
            what = std::string("its box's ") + end;
            break;
    }
    const char* unit = units == length_units::metres ? " m" : "";
    return element_name(configuration, names, limit.element) + " stops at " + what + axis_names[limit.axis] + ": " +
           format_length(limit.value_m, units) + unit;
}

// The one or two lines at the foot of the view: the failed constraint, or the limit met.
void draw_placing_foot(canvas& c, const view_context& view, const room_configuration& configuration,
                       const speaker_name_list* names, const placing_view& placing, int bottom) {
    const length_units units =
        view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
    std::string lines[2] = {placing.failure[0], placing.failure[1]};
    if (lines[0].empty() && placing.limit.kind != placing_limit_kind::none)
        lines[0] = limit_text(configuration, names, placing.limit, units);
    view.select(font_small);
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    const int h = line_height(c);
    for (int i = 0; i < 2; ++i) {
        if (!lines[i].empty()) c.text_out(view.area.left, bottom + i * h, lines[i]);
    }
}

}  // namespace

void draw_room_view(const view_context& view, int font_set_index, const room_view_source& source) {
    canvas& target = view.target;
    const rectangle& area = view.area;
    const colour_set& colours = view.colours;
    text_cursor& cursor = view.cursor;
    const optimization_results& results = *source.results;
    const room_configuration& configuration = *source.configuration;
    const double length = configuration.room_dimensions[axis_x];
    const double width = configuration.room_dimensions[axis_y];
    const double height = configuration.room_dimensions[axis_z];

    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    view.select(font_heading);
    centred_title(target, cursor, "2D View of Room", area.left, area.right, area.top);
    // This rule is spaced by the leading itself: a font without leading puts it right under
    // the title.
    separator_line(target, cursor, colours.text_pen, area.left, area.right, target.metrics().external_leading);
    // Without a scored arrangement the positions are another run's, or the zeros of none:
    // drawn, they would stand in a corner as if found there.
    const placing_view* placing = source.placing != nullptr && source.placing->active ? source.placing : nullptr;
    if (placing == nullptr && !run_has_result(results)) {
        write_no_solution(view);
        return;
    }

    view.select(font_small_rotated);
    const int r = line_height(target);
    view.select(font_small);
    const int s = line_height(target);
    int bottom = view_bottom_limit(area.bottom, font_set_index);
    // Placing keeps two lines under the drawing for what the last move met.
    if (placing != nullptr) bottom -= 2 * s;
    const int foot_top = bottom;
    int y0 = cursor.y;
    int xl = area.left;
    int xr = area.right;

    // The plan stands above the side elevation (height plus width up the page) and the front
    // elevation beside it (length plus width across); the tighter direction sets the scale.
    const int space_v = bottom - y0 - 4 * s;
    const int space_h = xr - xl - 4 * r;
    const double scale_v = space_v / (height + width);
    const double scale_h = space_h / (length + width);
    // A room without extent, or a rectangle with no space left under the title, has no scale
    // to draw by.
    if (!(scale_v > 0.0) || !(scale_h > 0.0) || !std::isfinite(scale_v) || !std::isfinite(scale_h)) return;
    const double scale = std::min(scale_v, scale_h);

    const int pad_v = pixel((space_v - (height + width) * scale) * 0.5);
    const int pad_h = pixel((space_h - (length + width) * scale) * 0.5);
    xl += pad_h;
    y0 += pad_v;
    xr -= pad_h;
    bottom -= pad_v;

    layout l{};
    l.scale = scale;
    l.y0 = y0;
    l.symbol = pixel(static_cast<double>(static_cast<float>(xr - xl) * symbol_fraction) + 0.5);

    const int side_left = xl + s;
    const int side_right = pixel(length * scale + xl + s);
    const int side_bottom = bottom - 2 * r;
    const int side_top = pixel(bottom - 2 * r - height * scale);
    const int plan_top = y0 + r;
    const int plan_bottom = pixel(width * scale + y0 + r);
    const int front_right = xr - s;
    const int front_left = pixel(xr - s - width * scale);
    l.frames[projection_side] = {{side_left, side_top, side_right, side_bottom}, axis_x, axis_z};
    l.frames[projection_plan] = {{side_left, plan_top, side_right, plan_bottom}, axis_x, axis_y};
    l.frames[projection_front] = {{front_left, side_top, front_right, side_bottom}, axis_y, axis_z};

    // The new drawing goes through a canvas that remembers where ink went, so that what is
    // written last can keep clear of it; the classic one draws exactly as it always did.
    const bool classic = source.options.classic_views;
    clearance_canvas clear(target);
    canvas& ink = classic ? target : static_cast<canvas&>(clear);
    clear.take({area.left, area.top, area.right, y0});
    ink.select_pen(colours.text_pen);
    for (const frame& f : l.frames) frame_outline(ink, f.box);

    static const char* const frame_names[reflection_planes] = {"Side elevation", "plan", "Front elevation"};
    ink.set_text_align(text_align_vertical::top, text_align_horizontal::right);
    for (int p = 0; p < reflection_planes; ++p)
        ink.text_out(l.frames[p].box.right - s, l.frames[p].box.top + r, frame_names[p]);
    ink.set_text_align(text_align_vertical::top, text_align_horizontal::left);

    const bool only_best = source.only_best == 1;
    legend_rows rows{{"worst", "best", "current"}, {!only_best, true, !only_best}, false};
    if (placing != nullptr) {
        // The placed arrangement goes on top: it is the one being moved.
        rows = legend_rows{{"worst", "best", "placed"}, {false, placing->shows[result_best], true}, true};
        if (rows.shows[result_best])
            draw_arrangement(ink, colours, l, configuration, results.best_reflection_points, result_best,
                             results.positions[result_best]);
        draw_arrangement(ink, colours, l, configuration, placing->placed_reflection_points, result_current,
                         results.positions[result_current]);
        draw_selection(ink, colours, l, configuration, results.positions[result_current], placing->selected);
        if (placing->limit.kind != placing_limit_kind::none) draw_limit_lines(ink, colours, l, placing->limit);
        draw_placing_foot(ink, view, configuration, source.names, *placing, foot_top);
        if (placing->drawn != nullptr) {
            room_projections& drawn = *placing->drawn;
            drawn.drawn = true;
            drawn.scale = l.scale;
            drawn.symbol = l.symbol;
            for (int p = 0; p < reflection_planes; ++p)
                drawn.frames[p] = {l.frames[p].box, l.frames[p].horizontal_axis, l.frames[p].vertical_axis};
        }
    } else {
        // Worst first and best last, so that the best arrangement lies on top.
        static const int drawing_order[3] = {result_worst, result_current, result_best};
        for (int which : drawing_order) {
            if (!rows.shows[which]) continue;
            draw_arrangement(ink, colours, l, configuration, results.best_reflection_points, which,
                             results.positions[which]);
        }
    }

    const int labelled = placing != nullptr ? result_current : result_best;
    // The seats are the newer drawing's; the classic one knows only the listener.
    if (!classic) draw_seats(ink, colours, l, configuration, labelled, results.positions[labelled]);
    ink.select_pen(colours.text_pen);
    if (classic) {
        draw_axis_arrows(target, l, s, r);
        draw_legend(target, colours, view.fonts.font[font_small], l, area, rows);
        return;
    }
    draw_legend(clear, colours, view.fonts.font[font_small], l, area, rows);
    draw_clear_axis_arrows(clear, l, s, r);
    draw_marker_labels(clear, view, l, configuration, source.names, results.positions[labelled]);
    draw_room_sizes(clear, view, l, configuration);
}

}  // namespace tessaly
