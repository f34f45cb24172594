/*
 * Reads the options for printing and for writing every view into batch_options, judges how they
 * combine, and lays the print settings among them over the stored ones. Options are taken one at a
 * time, and a setting that is not given is left untouched; the later steps test for just that, so
 * that the stored value can stand. The combinations can be judged only once the whole command line
 * is read, because they depend on whether --print was given anywhere. A refusal goes back to the
 * caller as false with its message in `error`; nothing is printed here.
 */
#include "app/batch_print_options.h"

#include <algorithm>

#include "resources/drawmenu.h"

namespace tessaly {

namespace {

constexpr const char* wizard_refusal = ": the wizard report exists only in the window session that ran the wizard";

// Strips spaces only, not tabs: " 302 " has its first digit at 1 and its last at 3, so 3
// characters are kept.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "301,302,...": each printable view once, in any order; the printout keeps its own order.
bool read_print_views(const std::string& text, std::array<int32_t, printable_views>& flags, std::string& error) {
    // The test for a repeated view reads these flags, so they must start at zero whatever the
    // caller passed.
    flags.fill(0);
    std::string::size_type start = 0;
    // One item a pass. After a trailing comma `start` equals the length of the text, which find
    // and substr both accept, so a last, empty item still goes to read_integer.
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        const std::string item =
            trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        long view = 0;
        if (!read_integer(item, view)) {
            error = "--print-views needs view numbers separated by commas, such as 301,302,304, not \"" + text + "\"";
            return false;
        }
        // Must come before the range test: 305 lies between 301 and 307 and would pass it.
        if (view == cmd_view_wizard_info) {
            error = "--print-views 305" + std::string(wizard_refusal);
            return false;
        }
        if (view < cmd_view_data || view > cmd_view_error) {
            error = "--print-views: " + item +
                    " is not a view that can be printed: 301 (Data), 302 (Room), 303 (Spectra), "
                    "304 (Configuration), 306 (GRP) or 307 (Error graph)";
            return false;
        }
        // The range test has to come first, as a smaller number would wrap to a huge index. View
        // 301 has flag 0, 304 has flag 3.
        int32_t& flag = flags[static_cast<std::size_t>(view - cmd_view_data)];
        if (flag != 0) {
            error = "--print-views: " + item + " is given twice";
            return false;
        }
        flag = 1;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Returns true when there is nothing to refuse, that is, when --print was given.
bool refuse_without_print(const batch_options& o, const char* option, const char* what, std::string& error) {
    if (!o.print_path.empty()) return true;
    error = std::string(option) + " " + what + " of --print: give --print too";
    return false;
}

}  // namespace

// An option that is not one of these returns true with `matched` false, so the caller must look at
// both.
bool read_print_option(const std::string& option, argument_reader& r, batch_options& o, std::string& error,
                       bool& matched) {
    matched = true;
    std::string text;
    if (option == "--print") {
        if (!r.path_of(option, o.print_path)) return false;
        if (!ends_with_ignoring_case(o.print_path, ".pdf")) {
            error = "--print \"" + o.print_path + "\" must end in .pdf: the printout is written as a PDF file";
            return false;
        }
    } else if (option == "--print-views") {
        if (!r.value_of(option, text)) return false;
        // Filled apart from the options, so that a list refused halfway leaves no partial choice
        // in them.
        std::array<int32_t, printable_views> flags{};
        if (!read_print_views(text, flags, error)) return false;
        o.print_flags = flags;
    } else if (option == "--print-scheme") {
        if (!r.integer_in(option, 0, 2, o.print_colour_scheme)) return false;
    } else if (option == "--print-font") {
        if (!r.integer_in(option, 0, font_size_choices - 1, o.print_font_choice)) return false;
    } else if (option == "--only-best") {
        o.print_only_best = 1;
    } else if (option == "--no-only-best") {
        o.print_only_best = 0;
    } else if (option == "--page") {
        if (!r.value_of(option, text)) return false;
        // Length and ending together compare the whole word in any case: "A4" passes, "xa4" does
        // not.
        if (text.size() == 2 && ends_with_ignoring_case(text, "a4")) {
            o.page_size = batch_page_size::a4;
        } else if (text.size() == 6 && ends_with_ignoring_case(text, "letter")) {
            o.page_size = batch_page_size::letter;
        } else {
            error = "--page must be a4 or letter, not \"" + text + "\"";
            return false;
        }
    } else if (option == "--landscape") {
        o.landscape = true;
    } else if (option == "--views-dir") {
        if (!r.path_of(option, o.views_dir, "the name of a directory")) return false;
    } else {
        matched = false;
    }
    return true;
}

bool check_print_options(const batch_options& o, std::string& error) {
    if (o.print_flags && !refuse_without_print(o, "--print-views", "chooses the pages", error)) return false;
    if (o.print_colour_scheme && !refuse_without_print(o, "--print-scheme", "is the colour scheme", error))
        return false;
    if (o.print_font_choice && !refuse_without_print(o, "--print-font", "is the font size", error)) return false;
    // Tests whether a choice was made, not its value: --no-only-best stores 0 and still needs
    // --print.
    if (o.print_only_best &&
        !refuse_without_print(o, *o.print_only_best ? "--only-best" : "--no-only-best",
                              *o.print_only_best ? "limits the Room and Spectra pages"
                                                 : "shows every arrangement on the Room and Spectra pages",
                              error))
        return false;
    if (o.page_size && !refuse_without_print(o, "--page", "is the paper", error)) return false;
    if (o.landscape && !refuse_without_print(o, "--landscape", "turns the paper", error)) return false;

    for (const auto& [given, option] :
         {std::pair{!o.print_path.empty(), "--print"}, std::pair{!o.views_dir.empty(), "--views-dir"}}) {
        if (!given) continue;
        // batch_main returns as soon as the configuration is saved, so the pages or pictures would
        // never be made.
        if (!o.save_config_path.empty()) {
            error = std::string(option) + " shows the results of a run or an evaluation; --save-config makes neither";
            return false;
        }
        // Those two screens are drawn from the configuration alone, before anything would run.
        if (o.view && (*o.view == view_startup || *o.view == cmd_view_configuration)) {
            error = "--view " + std::to_string(*o.view) + " is drawn without a run, and " + option +
                    " needs one (or --evaluate): give them in separate calls";
            return false;
        }
    }
    return true;
}

print_settings effective_print_settings(const batch_options& o, const print_settings& stored) {
    print_settings s = stored;
    // Replaces the stored choice as a whole: "301,302" sets the first two flags and clears the
    // rest, whatever names.ini had chosen.
    if (o.print_flags) std::copy(o.print_flags->begin(), o.print_flags->end(), s.print_flags);
    if (o.print_colour_scheme) s.print_colour_scheme = *o.print_colour_scheme;
    // Has to precede the scale below, which is worked out from the final choice.
    if (o.print_font_choice) s.font_size_choice = *o.print_font_choice;
    if (o.print_only_best) s.only_best = *o.print_only_best;
    // Kept beside the choice as the settings dialog keeps it; printing reads the choice.
    s.font_scale = print_font_scale(s.font_size_choice);
    return s;
}

}  // namespace tessaly
