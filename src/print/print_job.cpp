#include "print/print_job.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "display/text_output.h"
#include "display/view_context.h"
#include "print/abortable_canvas.h"
#include "resources/drawmenu.h"
#include "views/draw_view.h"

namespace tessaly {
namespace {

// The print flag of each view sits at its number's place after 301.
bool chosen(const print_settings& settings, int32_t view) { return settings.print_flags[view - cmd_view_data] != 0; }

// A page narrower than high gives the graphs 100/133 of its height, so that they keep the
// proportions of the screen they were laid out on.
constexpr double portrait_graph_height = 0.7518796992481204;

// The product of a page dimension and a fraction below 1 always fits an int again.
int scaled(int length, double fraction) { return static_cast<int>(std::trunc(length * fraction)); }

// Leaves cursor.y half a line below the last header line, where print_views_on lets the views
// begin.
void draw_header(canvas& c, const print_look& look, const page_geometry& g, const std::string& file,
                 text_cursor& cursor) {
    c.select_font(look.fonts.font[font_heading]);
    const int step = line_height(c);
    cursor.y = g.margin_y;
    const int page_width = 2 * g.margin_x + g.width;
    // An empty file name still takes up its line, so the views start no higher without one.
    for (const std::string& line : {std::string(print_notice), file}) {
        const int text_width = c.text_extent(line).width;
        if (text_width > page_width) {
            // Centred, a line wider than the paper (a long path in large print) would lose
            // both its ends: it is wrapped between the margins instead.
            cursor.x = g.margin_x;
            flow_text(c, cursor, line, g.margin_x, g.margin_x + g.width, step);
        } else {
            // text_width / 2 is an integer division: on a page 2101 wide, a text of 601 starts at
            // 1050.5 - 300, cut to 750. The test above keeps x from going negative.
            const int x = static_cast<int>(std::trunc(page_width * 0.5 - text_width / 2));
            c.text_out(x, cursor.y, line);
        }
        cursor.y += step;
    }
    cursor.y += step / 2;
}

}  // namespace

// The usable size is what the truncated margins leave, so the parts add up exactly to the page:
// 1000 by 1400 gives margins of 95 and 66 and an area of 810 by 1268.
page_geometry page_geometry_of(const rectangle& printable) {
    const int across = printable.width();
    page_geometry g;
    g.margin_x = scaled(across, 0.09523809523809523);
    g.margin_y = scaled(across, 0.06666666666666667);
    g.width = across - 2 * g.margin_x;
    g.height = printable.height() - 2 * g.margin_y;
    return g;
}

std::vector<int32_t> pages_to_print(const print_settings& settings, const print_request& request) {
    std::vector<int32_t> pages;
    if (chosen(settings, cmd_view_configuration)) pages.push_back(cmd_view_configuration);
    if (chosen(settings, cmd_view_wizard_info) && request.wizard_used != 0) pages.push_back(cmd_view_wizard_info);
    if (!request.results_available) return pages;
    for (const int32_t view :
         {cmd_view_data, cmd_view_grp, cmd_view_error, cmd_view_sensitivity, cmd_view_spectra, cmd_view_room}) {
        const bool wanted = view == cmd_view_sensitivity ? request.print_sensitivity : chosen(settings, view);
        if (wanted) pages.push_back(view);
    }
    return pages;
}

font_set printer_font_set(const font_description& screen_font, const print_device& device, int32_t font_size_choice) {
    return make_font_set(printer_base_font(screen_font, device.vertical_resolution(), device.vertical_size_mm(),
                                           print_font_scale(font_size_choice)));
}

print_outcome print_views_on(print_device& device, const print_settings& settings, const print_request& request,
                             const view_sources& sources, const print_look& look, const print_job_hooks& hooks) {
    const std::vector<int32_t> pages = pages_to_print(settings, request);
    if (pages.empty()) return print_outcome::nothing_to_print;

    if (!device.start_document(print_job_name)) return print_outcome::start_document_failed;
    const auto abandon = [&device](print_outcome why) {
        device.abort_document();
        return why;
    };

    const rectangle whole = device.page_rectangle();
    const page_geometry g = page_geometry_of(whole);
    text_cursor cursor;
    rectangle area{};
    // The pages' own copy: on paper the Room and Spectra views show the arrangements the print
    // settings choose, whatever the screen shows, and the wizard page tells of the request's
    // wizard, the one that decided whether there is such a page.
    std::unique_ptr<view_sources> paper;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        canvas* page = device.start_page();
        if (!page) return abandon(print_outcome::start_page_failed);
        abortable_canvas c(*page, hooks.keep_going);
        if (!c.ask()) return abandon(print_outcome::cancelled);

        // The page is paper in the scheme's background, so that every scheme prints as the
        // screen shows it: light text of "Color" and "White on black" stays readable.
        c.fill_rectangle(whole, look.colours.background_brush);
        c.set_text_colour(look.colours.text_colour);
        c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
        if (i == 0) {
            draw_header(c, look, g, request.configuration_file, cursor);
            area = rectangle{g.margin_x, cursor.y, g.margin_x + g.width, g.margin_y + g.height};
            if (hooks.take_snapshot && !hooks.take_snapshot()) return abandon(print_outcome::cancelled);
            paper = std::make_unique<view_sources>(sources);
            paper->only_best = settings.only_best;
            paper->wizard_used = request.wizard_used;
        }
        const int32_t view = pages[i];
        const bool graph = view == cmd_view_error || view == cmd_view_spectra || view == cmd_view_room;
        rectangle view_area = area;
        if (graph && g.width < g.height) view_area.bottom = g.margin_y + scaled(g.height, portrait_graph_height);

        cursor.x = view_area.left;
        cursor.y = view_area.top;
        draw_view(view, font_set_printer, *paper,
                  view_context{c, view_area, look.colours, look.fonts, cursor, look.preferences});
        if (c.cancelled() || !c.ask()) return abandon(print_outcome::cancelled);
        device.end_page();
    }
    if (!device.end_document()) return print_outcome::end_document_failed;
    return print_outcome::printed;
}

}  // namespace tessaly
