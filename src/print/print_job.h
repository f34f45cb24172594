// A printout of the program's views: the page geometry, the header, the views in their order
// each on a page of its own, drawn in the printer's fonts and the chosen scheme. The window's
// Print command and the headless tool print through this; only their dialogs and devices
// differ.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/colour_set.h"
#include "display/font_set.h"
#include "display/preference_files.h"
#include "display/print_settings.h"
#include "platform/common_dialogs.h"
#include "views/view_sources.h"

namespace tessaly {

constexpr const char* print_job_name = "Tessaly screen print";
// The first line of the header on the first page.
constexpr const char* print_notice = "Tessaly - loudspeaker and listener placement";

// Margins and the area the views share, in device units. Both margins are fractions of the
// page width, so a landscape page keeps the proportions of a portrait one's top margin.
struct page_geometry {
    int margin_x = 0;  // 2/21 of the width, left and right
    int margin_y = 0;  // 1/15 of the width, top and bottom
    int width = 0;     // usable width
    int height = 0;    // usable height
};
page_geometry page_geometry_of(const rectangle& printable);

// What decides the pages and heads the first, known before the job starts.
struct print_request {
    int32_t wizard_used = 0;  // 0: no wizard, no wizard page
    // The last run scored an arrangement (run_has_result): only then are there result pages.
    // Unsaved or saved makes no difference; a run in which no evaluation succeeded has none.
    bool results_available = false;
    std::string configuration_file;  // the header's second line; empty when there is none
    // The Sensitivity view is chosen (settings.ini keeps the choice, names.ini has no place for it).
    bool print_sensitivity = false;
};

// What the pages are drawn with: the print scheme's pens and brushes, the printer fonts and
// the units and switches of the preferences.
struct print_look {
    const colour_set& colours;
    const font_set& fonts;
    const preference_flags& preferences;
};

// The views a job prints, as view numbers in the order they are printed: configuration,
// wizard information, data, reflection points, then error graph, sensitivity, spectra and room, each
// only when chosen and when there is something for it to show.
std::vector<int32_t> pages_to_print(const print_settings& settings, const print_request& request);

// The printer font set for `device`: the screen font converted to its resolution at the
// physical size of the screen's, times the choice's scale.
font_set printer_font_set(const font_description& screen_font, const print_device& device, int32_t font_size_choice);

enum class print_outcome {
    printed,
    nothing_to_print,  // no chosen view has anything to show: no job was started
    start_document_failed,
    start_page_failed,
    end_document_failed,
    cancelled,  // abandoned from the abort dialog; nothing more is sent
};

struct print_job_hooks {
    // Asked again and again while pages are drawn (the abort procedure): false cancels.
    std::function<bool()> keep_going;
    // Called once, when the header is drawn and before the first view: brings the sources the
    // job was given up to date, copying them while whatever keeps the results still is held,
    // and lets go again, so that the engine never waits for the pages or the printer. false
    // (the user gave up waiting) cancels. Not given: the sources stand still already.
    std::function<bool()> take_snapshot;
};

// Prints the chosen views on `device` as one document, drawn from `sources` with the Room and
// Spectra pages limited as the print settings say and the wizard page telling of the
// request's wizard. Ends the document on success and abandons
// it on every failure or cancel, so the device is never left with a job open.
print_outcome print_views_on(print_device& device, const print_settings& settings, const print_request& request,
                             const view_sources& sources, const print_look& look, const print_job_hooks& hooks = {});

}  // namespace tessaly
