#include "views/grp_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/units.h"
#include "optimizer/positions.h"
#include "views/no_solution.h"
#include "views/view_pixels.h"

namespace tessaly {

namespace {

constexpr const char* title_text = "Geometric reflection point data";

// Points of two loudspeakers closer than this along a surface are one place to treat, and
// are listed once.
constexpr float coincident_point_m = 0.0005f;

// Columns are kept apart by this many pixels.
constexpr int column_gap = 2;

// By projection, in the order of the reflection-point table: (x, z), (x, y), (y, z); each
// wall in table order: a = 0, b = 0, a = Da, b = Db.
struct projection_text {
    const char* heading;
    const char* wall_names[plane_walls];
    // The room axis that runs along the wall in this projection.
    const char* letters[plane_walls];
    // Ceiling and side walls absorb, the rear wall diffuses, front wall and floor take
    // either.
    const char* treatments[plane_walls];
};

constexpr projection_text projections[reflection_planes] = {
    {"xz plane - Side elevation",
     {"front wall", "floor", "rear wall", "ceiling"},
     {"z", "x", "z", "x"},
     {"absorb/diffuse", "absorb/diffuse", "diffuse", "absorb"}},
    {"xy plane - plan",
     {"front wall", "left wall", "rear wall", "right wall"},
     {"y", "x", "y", "x"},
     {"absorb/diffuse", "absorb", "diffuse", "absorb"}},
    {"yz plane - Front elevation",
     {"left wall", "floor", "right wall", "ceiling"},
     {"z", "y", "z", "y"},
     {"absorb", "absorb/diffuse", "absorb", "absorb"}},
};

struct column {
    int left;
    int right;
    int y;
};

// One line of a column, wrapped inside it; the column's cursor ends on the next line.
void column_line(canvas& c, text_cursor& cursor, column& col, const std::string& text, int line_step) {
    cursor.x = col.left;
    cursor.y = col.y;
    flow_text(c, cursor, text, col.left, col.right, line_step);
    col.y = cursor.y + line_step;
}

// A record read from a file has its counts checked on loading; the table still holds only
// max_sources rows whatever the record says.
int listed_loudspeakers(const room_configuration& configuration) {
    return std::clamp(source_count(configuration), 0, max_sources);
}

}  // namespace

void draw_grp_view(const view_context& view, const grp_view_source& source) {
    canvas& target = view.target;
    const rectangle& area = view.area;
    text_cursor& cursor = view.cursor;
    const length_units units =
        view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
    const reflection_point_table& points = source.results->best_reflection_points;
    const int loudspeakers = listed_loudspeakers(*source.configuration);

    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);

    view.select(font_heading);
    centred_title(target, cursor, title_text, area.left, area.right, area.top);
    view.select(font_normal);
    const int h = line_height(target);
    separator_line(target, cursor, view.colours.text_pen, area.left, area.right, separator_step(target));
    if (!run_has_result(*source.results)) {
        write_no_solution(view);
        cursor.x = area.left;
        return;
    }

    // The first column ends a pixel short of a third of the width, the second a pixel short
    // of a third from the right; each next one starts two pixels on, so their texts never
    // touch.
    const double w = static_cast<double>((static_cast<long long>(area.right) - area.left) / 3);
    const int c1 = pixel(area.left + w - 1.0);
    const int c2 = pixel(area.right - w - 1.0);
    column columns[reflection_planes] = {
        {area.left, c1, cursor.y},
        {c1 + column_gap, c2, cursor.y},
        {c2 + column_gap, area.right, cursor.y},
    };

    // A heading wider than its column wraps inside it like every other line, so a narrow
    // page keeps the columns apart.
    view.select(font_underlined);
    for (int p = 0; p < reflection_planes; ++p) {
        cursor.x = columns[p].left;
        cursor.y = columns[p].y;
        flow_text(target, cursor, projections[p].heading, columns[p].left, columns[p].right, h);
        columns[p].y = cursor.y;
    }
    view.select(font_normal);
    for (column& col : columns) col.y += h;

    for (int p = 0; p < reflection_planes; ++p) {
        const projection_text& text = projections[p];
        for (int k = 0; k < plane_walls; ++k) {
            float listed[max_sources];
            int listed_count = 0;
            for (int j = 0; j < loudspeakers; ++j) {
                if (j == 0)
                    column_line(target, cursor, columns[p], std::string(text.wall_names[k]) + " " + text.treatments[k],
                                h);
                const float v = points[j][p][k];
                const bool already_listed = std::any_of(listed, listed + listed_count, [v](float earlier) {
                    return std::fabs(v - earlier) < coincident_point_m;
                });
                if (already_listed) continue;
                listed[listed_count++] = v;
                column_line(target, cursor, columns[p], std::string(text.letters[k]) + " =" + format_length(v, units),
                            h);
            }
        }
    }

    cursor.x = area.left;
    cursor.y = std::max({columns[0].y, columns[1].y, columns[2].y});
}

}  // namespace tessaly
