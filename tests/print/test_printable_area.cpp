#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "print/evaluated_run.h"
#include "print/print_job.h"
#include "resources/drawmenu.h"
#include "support/recording_print_device.h"

namespace tessaly {
namespace {

using testing::evaluated_run;

// "much larger": twice the screen size on paper.
constexpr int32_t much_larger = 6;

// A4 at 600 dots per inch, the whole sheet printable, as the page rectangle reports it.
struct paper {
    const char* name;
    rectangle page;
    int height_mm;
};

void PrintTo(const paper& p, std::ostream* os) { *os << p.name; }

const paper papers[] = {
    {"a4_portrait", {0, 0, 4961, 7016}, 297},
    {"a4_landscape", {0, 0, 7016, 4961}, 210},
};

struct box {
    int left, top, right, bottom;
};

// Where a recorded text lies, with the recording canvas's metrics (characters half the cell
// wide, ascent three quarters of it). Upward text runs from its reference point towards the
// top of the page, its glyphs' tops facing left.
box text_box(const recorded_text& t) {
    const int cell = t.font.height == 0 ? recorded_default_height : std::abs(t.font.height);
    const int ascent = cell * 3 / 4;
    const int length = cell / 2 * recording_canvas::characters(t.text);
    int along_from = 0;  // from the reference point, in the direction of writing
    switch (t.align_h) {
        case text_align_horizontal::left:
            along_from = 0;
            break;
        case text_align_horizontal::centre:
            along_from = -length / 2;
            break;
        case text_align_horizontal::right:
            along_from = -length;
            break;
    }
    int across_from = 0;  // from the reference point, towards the glyphs' feet
    switch (t.align_v) {
        case text_align_vertical::top:
            across_from = 0;
            break;
        case text_align_vertical::baseline:
            across_from = -ascent;
            break;
        case text_align_vertical::bottom:
            across_from = -cell;
            break;
    }
    if (t.font.escapement == escapement_upwards)
        return {t.x + across_from, t.y - along_from - length, t.x + across_from + cell, t.y - along_from};
    return {t.x + along_from, t.y + across_from, t.x + along_from + length, t.y + across_from + cell};
}

bool inside(const box& b, const rectangle& r) {
    return b.left >= r.left && b.right <= r.right && b.top >= r.top && b.bottom <= r.bottom;
}

bool overlap(const box& a, const box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const recorded_text& t, const box& b) {
    return "\"" + t.text + "\" at (" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") - (" +
           std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")";
}

class printable_area : public ::testing::TestWithParam<paper> {
protected:
    // Every view on its own page, in the printer fonts of "much larger".
    void print_every_view() {
        device.set_page(GetParam().page, GetParam().height_mm);
        device.set_width_follows_height(true);
        font_description screen;
        screen.height = -16;
        fonts = printer_font_set(screen, device, much_larger);
        print_settings settings;
        settings.font_size_choice = much_larger;
        ASSERT_EQ(print_views_on(device, settings, run().request(100), run().sources,
                                 print_look{colours, fonts, preferences}),
                  print_outcome::printed);
        ASSERT_EQ(device.pages(), 7);
    }
    static evaluated_run& run() {
        static evaluated_run r;
        return r;
    }
    // The views in the order they are printed.
    static constexpr int32_t printed_views[] = {cmd_view_configuration, cmd_view_wizard_info, cmd_view_data,
                                                cmd_view_grp,           cmd_view_error,       cmd_view_spectra,
                                                cmd_view_room};

    recording_print_device device;
    colour_set colours = make_monochrome_scheme(scheme_black_on_white);
    font_set fonts;
    preference_flags preferences;
};

// At the largest print size every text of every page, header included, lies wholly inside
// the page's printable area, on A4 upright and across.
TEST_P(printable_area, every_text_lies_inside_the_page) {
    print_every_view();
    const rectangle page = GetParam().page;
    for (int p = 0; p < device.pages(); ++p) {
        SCOPED_TRACE("view " + std::to_string(printed_views[p]));
        for (const recorded_text& t : device.page(p).texts()) {
            const box b = text_box(t);
            EXPECT_TRUE(inside(b, page)) << describe(t, b);
        }
    }
}

// Every line, polyline and rectangle drawn stays inside the page as well.
TEST_P(printable_area, every_line_lies_inside_the_page) {
    print_every_view();
    const rectangle page = GetParam().page;
    const auto within = [&](int x, int y) {
        return x >= page.left && x <= page.right && y >= page.top && y <= page.bottom;
    };
    for (int p = 0; p < device.pages(); ++p) {
        SCOPED_TRACE("view " + std::to_string(printed_views[p]));
        for (const recorded_line& l : device.page(p).lines()) {
            EXPECT_TRUE(within(l.x0, l.y0) && within(l.x1, l.y1))
                << "(" << l.x0 << ", " << l.y0 << ") - (" << l.x1 << ", " << l.y1 << ")";
        }
    }
}

// The labels along the graphs' level and error axes, the axis captions and the frequency and
// iteration labels do not run into each other: no two texts of a graph page overlap.
TEST_P(printable_area, graph_texts_do_not_run_together) {
    print_every_view();
    for (int p = 0; p < device.pages(); ++p) {
        const int32_t view = printed_views[p];
        if (view != cmd_view_error && view != cmd_view_spectra) continue;
        SCOPED_TRACE("view " + std::to_string(view));
        const std::vector<recorded_text> texts = device.page(p).texts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const box a = text_box(texts[i]);
                const box b = text_box(texts[j]);
                EXPECT_FALSE(overlap(a, b)) << describe(texts[i], a) << " and " << describe(texts[j], b);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(much_larger_print, printable_area, ::testing::ValuesIn(papers),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
