#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "print/abortable_canvas.h"
#include "print/evaluated_run.h"
#include "print/print_job.h"
#include "resources/drawmenu.h"
#include "support/recording_print_device.h"

namespace tessaly {
namespace {

using testing::evaluated_run;

struct print_fixture : ::testing::Test {
    static evaluated_run& run() {
        static evaluated_run r;
        return r;
    }
    // The printer fonts of the recorded page at "WYSWYG", as a job makes them.
    print_fixture() {
        font_description screen;
        screen.height = -15;
        fonts = printer_font_set(screen, device, font_size_wyswyg);
    }
    print_outcome print(const print_settings& s, const print_request& request, const print_job_hooks& hooks = {}) {
        return print_views_on(device, s, request, run().sources, print_look{colours, fonts, preferences}, hooks);
    }

    recording_print_device device;
    colour_set colours = make_monochrome_scheme(scheme_black_on_white);
    font_set fonts;
    preference_flags preferences;
};

print_settings only(std::initializer_list<int32_t> views) {
    print_settings s;
    std::fill(std::begin(s.print_flags), std::end(s.print_flags), 0);
    for (const int32_t v : views) s.print_flags[v - cmd_view_data] = 1;
    return s;
}

bool has_text(recording_canvas& page, const std::string& text) {
    const auto texts = page.text_strings();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The lowest point any line of the page reaches.
int lowest_line(recording_canvas& page) {
    int lowest = INT_MIN;
    for (const recorded_line& l : page.lines()) lowest = std::max({lowest, l.y0, l.y1});
    for (const canvas_call& c : page.calls())
        if (c.op == canvas_op::polyline)
            for (int y : c.ys) lowest = std::max(lowest, y);
    return lowest;
}

// Which views are printed, and in which order: the reports first, then the texts, then the
// three graphs; a view needs its flag, the results views results, the wizard page a wizard.
TEST(pages_to_print, order_and_gates) {
    const evaluated_run& r = print_fixture::run();
    const std::vector<int32_t> every = {cmd_view_configuration, cmd_view_wizard_info, cmd_view_data, cmd_view_grp,
                                        cmd_view_error,         cmd_view_spectra,     cmd_view_room};
    struct row {
        const char* name;
        print_settings settings;
        int32_t wizard;
        bool results;
        std::vector<int32_t> expected;
    } rows[] = {
        {"all with a wizard", print_settings{}, 100, true, every},
        {"no wizard used",
         print_settings{},
         0,
         true,
         {cmd_view_configuration, cmd_view_data, cmd_view_grp, cmd_view_error, cmd_view_spectra, cmd_view_room}},
        {"no results", print_settings{}, 102, false, {cmd_view_configuration, cmd_view_wizard_info}},
        {"wizard page not chosen",
         only({cmd_view_configuration, cmd_view_room}),
         100,
         true,
         {cmd_view_configuration, cmd_view_room}},
        {"graphs after texts",
         only({cmd_view_room, cmd_view_data, cmd_view_spectra}),
         0,
         true,
         {cmd_view_data, cmd_view_spectra, cmd_view_room}},
        {"nothing chosen", only({}), 100, true, {}},
        {"only results views without results", only({cmd_view_data, cmd_view_room}), 0, false, {}},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pages_to_print(c.settings, r.request(c.wizard, c.results)), c.expected);
    }
}

// The Sensitivity page, chosen apart from the names.ini flags, comes right after the error
// graph, and like the other results views only when there are results.
TEST(pages_to_print, sensitivity_after_the_error_graph) {
    const evaluated_run& r = print_fixture::run();
    print_request with_sensitivity = r.request(0, true);
    with_sensitivity.print_sensitivity = true;
    EXPECT_EQ(pages_to_print(only({cmd_view_room, cmd_view_error, cmd_view_spectra}), with_sensitivity),
              (std::vector<int32_t>{cmd_view_error, cmd_view_sensitivity, cmd_view_spectra, cmd_view_room}));
    EXPECT_EQ(pages_to_print(only({}), with_sensitivity), std::vector<int32_t>{cmd_view_sensitivity});
    with_sensitivity.results_available = false;
    EXPECT_TRUE(pages_to_print(only({}), with_sensitivity).empty());
    EXPECT_EQ(pages_to_print(only({cmd_view_error}), r.request(0, true)), std::vector<int32_t>{cmd_view_error});
}

// Each chosen view gets a page of its own, in the printing order, in one document with the
// job's name; the document is ended and nothing is left open.
TEST_F(print_fixture, one_page_per_view_in_one_document) {
    EXPECT_EQ(print(print_settings{}, run().request(101)), print_outcome::printed);
    EXPECT_EQ(device.job_name(), "Tessaly screen print");
    ASSERT_EQ(device.pages(), 7);
    EXPECT_EQ(device.pages_ended(), 7);
    EXPECT_TRUE(device.ended());
    EXPECT_FALSE(device.aborted());
    // Page 5 is the error graph, 6 the spectra, 7 the room: the graphs come last.
    EXPECT_TRUE(has_text(device.page(6), "worst"));
}

// The header is on the first page only: the notice and the configuration file, each centred
// on the page in the heading font, one line apart from the top margin down; the first view
// starts half a line below them.
TEST_F(print_fixture, header_on_the_first_page) {
    ASSERT_EQ(print(only({cmd_view_configuration, cmd_view_data}), run().request()), print_outcome::printed);
    const page_geometry g = page_geometry_of(recorded_page);
    EXPECT_EQ(g.margin_x, 457);  // 4800 x 2/21
    EXPECT_EQ(g.margin_y, 320);  // 4800 / 15
    EXPECT_EQ(g.width, 4800 - 2 * 457);
    EXPECT_EQ(g.height, 6600 - 2 * 320);

    const int heading = std::abs(fonts.font[font_heading].height);
    const std::string file = "/home/listener/room.roi";
    std::vector<recorded_text> header;
    for (const recorded_text& t : device.page(0).texts())
        if (t.text == print_notice || t.text == file) header.push_back(t);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].text, print_notice);
    EXPECT_EQ(header[0].y, g.margin_y);
    EXPECT_EQ(header[1].y, g.margin_y + heading);
    const int notice_width = recorded_character_width * static_cast<int>(std::string(print_notice).size());
    EXPECT_EQ(header[0].x, (2 * g.margin_x + g.width) / 2 - notice_width / 2);
    EXPECT_EQ(header[0].font.height, fonts.font[font_heading].height);

    // Nothing of the first view is above the header's end.
    for (const recorded_text& t : device.page(0).texts())
        if (t.text != print_notice && t.text != file) {
            EXPECT_GE(t.y, g.margin_y + 2 * heading + heading / 2);
        }
    EXPECT_FALSE(has_text(device.page(1), print_notice));
}

// A header line wider than the paper is wrapped between the margins rather than centred off
// both edges; the first view starts below all of it.
TEST_F(print_fixture, header_wider_than_the_page_wraps) {
    print_request s = run().request();
    s.configuration_file = "/" + std::string(240, 'r') + "/room.roi";  // 249 characters of 8 units
    fonts.font[font_heading].height = -40;                             // 40 units a line
    const rectangle small_page{0, 0, 1600, 2200};                      // 200 characters across
    device.set_page(small_page, 93);
    ASSERT_EQ(print(only({cmd_view_configuration}), s), print_outcome::printed);
    const page_geometry g = page_geometry_of(small_page);
    std::string path;
    int last_y = 0;
    for (const recorded_text& t : device.page(0).texts()) {
        if (t.font.height != -40 || t.text == print_notice) continue;
        if (path.size() >= s.configuration_file.size()) break;
        path += t.text;
        EXPECT_GE(t.x, g.margin_x);
        EXPECT_LE(t.x + recorded_character_width * static_cast<int>(t.text.size()), g.margin_x + g.width);
        last_y = t.y;
    }
    EXPECT_EQ(path, s.configuration_file);
    EXPECT_GT(last_y, g.margin_y + 40);  // more than one line
}

// On a portrait page the three graphs keep the screen's proportions, 100/133 of the usable
// height; on a landscape page, and for the text views, the whole height.
TEST_F(print_fixture, portrait_pages_cut_the_graphs) {
    struct row {
        const char* name;
        rectangle page;
        bool cut;
    } rows[] = {{"portrait", {0, 0, 4800, 6600}, true}, {"landscape", {0, 0, 6600, 4800}, false}};
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        recording_print_device d;
        d.set_page(c.page, c.cut ? 279 : 203);
        ASSERT_EQ(print_views_on(d, only({cmd_view_spectra, cmd_view_room, cmd_view_error}), run().request(),
                                 run().sources, print_look{colours, fonts, preferences}),
                  print_outcome::printed);
        const page_geometry g = page_geometry_of(c.page);
        const int bottom = c.cut ? g.margin_y + static_cast<int>(g.height * 0.7518796992481204) : g.margin_y + g.height;
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const int lowest = lowest_line(d.page(p));
            EXPECT_LE(lowest, bottom);
            // The error graph's and the spectra's frames reach within a few lines of the
            // rectangle's bottom; the room, drawn to scale, may be held by the width.
            if (p < 2) {
                EXPECT_GT(lowest, bottom - 4 * std::abs(fonts.font[font_normal].height));
            }
        }
    }
}

// Printing only the best arrangement leaves the worst and current ones out of the spectra and
// room legends.
TEST_F(print_fixture, only_best_legends) {
    for (const int32_t only_best : {0, 1}) {
        SCOPED_TRACE(only_best);
        recording_print_device d;
        print_settings s = only({cmd_view_spectra, cmd_view_room});
        s.only_best = only_best;
        ASSERT_EQ(print_views_on(d, s, run().request(), run().sources, print_look{colours, fonts, preferences}),
                  print_outcome::printed);
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(has_text(d.page(p), "best"));
            EXPECT_EQ(has_text(d.page(p), "worst"), only_best == 0);
            EXPECT_EQ(has_text(d.page(p), "current"), only_best == 0);
        }
    }
}

// Every page is first covered in the scheme's background, then written in its text colour.
TEST_F(print_fixture, pages_in_the_print_scheme) {
    colours = make_monochrome_scheme(scheme_white_on_black);
    ASSERT_EQ(print(only({cmd_view_configuration, cmd_view_grp}), run().request()), print_outcome::printed);
    for (int p = 0; p < 2; ++p) {
        const std::vector<canvas_call>& calls = device.page(p).calls();
        const auto fill = std::find_if(calls.begin(), calls.end(),
                                       [](const canvas_call& c) { return c.op == canvas_op::fill_rectangle; });
        ASSERT_NE(fill, calls.end());
        EXPECT_EQ(fill->brush_value.colour_value, colour_black);
        for (const recorded_text& t : device.page(p).texts()) EXPECT_EQ(t.text_colour, colour_white);
    }
}

// Failures end the job where they happen and leave no document open; the results are copied
// once, after the header, and nothing is held on to until the document ends.
TEST_F(print_fixture, failures_and_the_copy_of_the_results) {
    std::vector<std::string> events;
    print_job_hooks hooks;
    hooks.take_snapshot = [&] {
        events.push_back("copy " + std::to_string(device.pages()));
        return true;
    };

    {
        recording_print_device& d = device;
        d.fail_start_document();
        EXPECT_EQ(print(print_settings{}, run().request(), hooks), print_outcome::start_document_failed);
        EXPECT_EQ(d.pages(), 0);
        EXPECT_TRUE(events.empty());
    }
    device = recording_print_device{};
    device.fail_page(3);
    EXPECT_EQ(print(print_settings{}, run().request(), hooks), print_outcome::start_page_failed);
    EXPECT_EQ(device.pages(), 2);
    EXPECT_TRUE(device.aborted());
    EXPECT_EQ(events, (std::vector<std::string>{"copy 1"}));

    events.clear();
    device = recording_print_device{};
    device.fail_end_document();
    EXPECT_EQ(print(print_settings{}, run().request(), hooks), print_outcome::end_document_failed);
    EXPECT_EQ(device.pages(), 6);
    EXPECT_EQ(events, (std::vector<std::string>{"copy 1"}));

    events.clear();
    device = recording_print_device{};
    hooks.take_snapshot = [] { return false; };
    EXPECT_EQ(print(print_settings{}, run().request(), hooks), print_outcome::cancelled);
    EXPECT_TRUE(device.aborted());
    EXPECT_EQ(device.pages_ended(), 0);

    device = recording_print_device{};
    EXPECT_EQ(print(only({}), run().request(), hooks), print_outcome::nothing_to_print);
    EXPECT_FALSE(device.started());
}

// The pages are drawn from the sources as the copy leaves them, on every page: what the copy
// brings up to date after the header shows on the first view and the last.
TEST_F(print_fixture, pages_show_the_copy_taken_after_the_header) {
    view_sources copied = run().sources;
    copied.solutions_found = 7;
    print_job_hooks hooks;
    hooks.take_snapshot = [&] {
        copied.solutions_found = 8;
        return true;
    };
    ASSERT_EQ(print_views_on(device, only({cmd_view_data, cmd_view_room}), run().request(), copied,
                             print_look{colours, fonts, preferences}, hooks),
              print_outcome::printed);
    EXPECT_TRUE(device.page(0).wrote("8 solutions found "));
    EXPECT_FALSE(device.page(0).wrote("7 solutions found "));
}

// The wizard page tells of the request's wizard, the one that decided that there is a page.
TEST_F(print_fixture, wizard_page_of_the_requested_wizard) {
    ASSERT_EQ(print(only({cmd_view_wizard_info}), run().request(104)), print_outcome::printed);
    ASSERT_EQ(device.pages(), 1);
    EXPECT_TRUE(device.page(0).wrote(
        "The Multichannel music/home theater (5 matched speakers) wizard has done the following:"));
}

// A cancel while a page is drawn stops the drawing there: the rest of the page is not sent,
// no further page is started and the document is abandoned.
TEST_F(print_fixture, cancel_while_a_page_is_drawn) {
    int questions = 0;
    print_job_hooks hooks;
    hooks.keep_going = [&] { return ++questions < 3; };
    EXPECT_EQ(print(only({cmd_view_room}), run().request(), hooks), print_outcome::cancelled);
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(device.aborted());
    EXPECT_FALSE(device.ended());
    ASSERT_EQ(device.pages(), 1);
    // The room view is thousands of calls; the page stopped after the third question.
    recording_print_device whole;
    print_views_on(whole, only({cmd_view_room}), run().request(), run().sources,
                   print_look{colours, fonts, preferences});
    const auto drawing_calls = [](recording_canvas& page) {
        return std::count_if(page.calls().begin(), page.calls().end(), [](const canvas_call& c) {
            return c.op == canvas_op::move_to || c.op == canvas_op::line_to || c.op == canvas_op::polyline ||
                   c.op == canvas_op::draw_rectangle || c.op == canvas_op::fill_rectangle ||
                   c.op == canvas_op::text_out;
        });
    };
    EXPECT_LT(drawing_calls(device.page(0)), drawing_calls(whole.page(0)));
    EXPECT_LE(drawing_calls(device.page(0)), 2 * abortable_canvas::calls_per_question);
}

// The printer fonts keep the screen font's physical size at "WYSWYG" and scale with the
// choice; "much smaller" is half of "smaller", never a font of no height.
TEST(printer_font_set, height_of_each_choice) {
    font_description screen;
    screen.height = -15;
    recording_print_device d;  // 6600 units over 279 mm
    // trunc(6600 / 279 x 15 x 0.2583333) = 91 device units for the screen's 15 pixels.
    const int32_t expected[] = {-15, -30, -60, -91, -121, -151, -182};
    for (int32_t choice = 0; choice < font_size_choices; ++choice) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(printer_font_set(screen, d, choice).font[font_normal].height, expected[choice]);
    }
    EXPECT_FLOAT_EQ(print_font_scale(0), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(print_font_scale(3), 1.0f);
    EXPECT_FLOAT_EQ(print_font_scale(6), 2.0f);
    EXPECT_FLOAT_EQ(print_font_scale(-4), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(print_font_scale(99), 2.0f);
}

}  // namespace
}  // namespace tessaly
