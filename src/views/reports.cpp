/*
 * Writes the configuration report and the wizard report as running text through one shared line
 * writer. Each draw function builds a writer, calls its title first, which sets the font and the
 * line step, and then adds lines from top to bottom. The writer's methods share the view's cursor:
 * a piece of text starts where the last one ended, so one sentence can be put together from
 * several calls until next_line moves down. Loudspeakers are labelled by name where the name table
 * has one, otherwise by number.
 */
#include "views/reports.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/units.h"
#include "display/font_set.h"
#include "display/text_output.h"
#include "views/coordinate_line.h"
#include "views/wizard_choices.h"

namespace tessaly {

namespace {

// Significant digits of the stereo distance ratios.
constexpr int ratio_digits = 4;

// The writer is the same for both; the kind decides the colon after a named independent
// loudspeaker, whether a centre loudspeaker's displacement is told, and whether the distance
// constraint ends its line.
enum class report { configuration, wizard };

// The name of entry `index`, or nothing when the index names no entry of the table.
std::string name_of(const speaker_name_list& names, int32_t index) {
    // Index 0 stands for no name, so the usable entries run from 1 to max_names - 1.
    if (index <= 0 || index >= max_names) return {};
    const char* entry = names.speaker_names[index];
    // The search stops at name_bytes: a name that fills its entry without a terminator is taken
    // whole and not read past its end.
    return std::string(entry, std::find(entry, entry + name_bytes, '\0'));
}

// A loudspeaker number outside the table (a corrupt record) reads as unnamed.
int32_t independent_name_index(const room_configuration& c, int number) {
    return number >= 1 && number <= max_loudspeakers ? c.independent[number - 1].name_index : 0;
}

// Numbers count from 1 and the table from 0. The 0 returned for a number outside it makes name_of
// give an empty name, and the label then falls back to the number.
int32_t dependent_name_index(const room_configuration& c, int number) {
    return number >= 1 && number <= max_loudspeakers ? c.dependent[number - 1].name_index : 0;
}

// The format must hold exactly one %ld, to match the long passed. Names are joined to the result
// afterwards and never put into the format, where a percent sign in a name would be read as a
// conversion.
std::string formatted(const char* format, long value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The format needs two %ld, independent count first. The counts are printed as stored, while the
// lists below them are clamped to the table.
std::string counts_text(const char* format, const room_configuration& c) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long>(c.independent_count),
                  static_cast<long>(c.dependent_count));
    return buffer;
}

// Writes the lines of one report at the shared cursor, h apart, inside the view's rectangle.
class report_writer {
public:
    report_writer(const view_context& view, const room_configuration& configuration, const speaker_name_list& names,
                  report kind)
        : view_(view),
          c_(view.target),
          cursor_(view.cursor),
          area_(view.area),
          configuration_(configuration),
          names_(names),
          kind_(kind),
          units_(view.preferences.metric_units == 1 ? length_units::metres : length_units::feet_and_inches) {}

    // Heading font, centred title and its rule; the normal font stays selected after it.
    void title(const char* text) {
        c_.set_text_align(text_align_vertical::top, text_align_horizontal::left);
        view_.select(font_heading);
        centred_title(c_, cursor_, text, area_.left, area_.right, area_.top);
        separator_line(c_, cursor_, view_.colours.text_pen, area_.left, area_.right, separator_step(c_));
        view_.select(font_normal);
        // Measured once the normal font is selected, because the later lines step by it. Until
        // title has run h_ is 0, and lines would be written over each other.
        h_ = line_height(c_);
    }

    void separator() {
        separator_line(c_, cursor_, view_.colours.text_pen, area_.left, area_.right, separator_step(c_));
    }

    // A text that wraps leaves the cursor on its last line, so the single step down clears the
    // whole paragraph.
    void line(const std::string& text) {
        cursor_.x = area_.left;
        flow(text);
        next_line();
    }

    // Does not return to the left edge: text goes on from the cursor, wraps inside the rectangle
    // and leaves the line open for the next piece.
    void flow(const std::string& text) { flow_text(c_, cursor_, text, area_.left, area_.right, h_); }
    void coordinates(const std::string& label, const float values[3]) {
        coordinate_line(c_, cursor_, label, values, area_, h_, units_);
    }
    void next_line() { cursor_.y += h_; }

    void coordinates_line(const char* label, const float values[3]) {
        cursor_.x = area_.left;
        coordinates(label, values);
        next_line();
    }

    // Both corners share one sentence: the second label carries the joining words and its own
    // opening bracket, and the cursor is not reset between them.
    void range_line(const char* label, const float minimum[3], const float maximum[3]) {
        cursor_.x = area_.left;
        coordinates(label, minimum);
        coordinates(",  and (", maximum);
        next_line();
    }

    void independent_lines() {
        // The count comes from the record and may be negative or too large; clamping keeps
        // independent_line, which indexes without a check, inside the table.
        const int n = std::clamp<int>(configuration_.independent_count, 0, max_loudspeakers);
        for (int i = 1; i <= n; ++i) independent_line(i);
    }

    void dependent_lines() {
        const int n = std::clamp<int>(configuration_.dependent_count, 0, max_loudspeakers);
        for (int d = 1; d <= n; ++d) dependent_line(d);
    }

    void constraint_lines() {
        const constraint_settings& k = configuration_.constraints;
        // A constraint is on only when its flag equals 1; any other value writes nothing for it.
        if (k.stereo_enabled == 1) {
            cursor_.x = area_.left;
            flow("Constrain stereo ratio distance for independent driver 1");
            flow("minimum " + real_text(k.stereo_ratio_min, ratio_digits) + ", maximum " +
                 real_text(k.stereo_ratio_max, ratio_digits));
            next_line();
        }
        if (k.min_distance_enabled == 1) {
            cursor_.x = area_.left;
            flow("Minimum loudspeaker to listener distance: ");
            flow(format_length(k.min_distance, units_));
            // The configuration report ends here; the wizard report has more below.
            if (kind_ == report::wizard) next_line();
        }
    }

private:
    // n counts from 1 and must lie within the table.
    void independent_line(int n) {
        const independent_driver& s = configuration_.independent[n - 1];
        const std::string name = name_of(names_, s.name_index);
        // A loudspeaker 1 named Main gives "Main (ILS1): between ( " in the configuration report
        // and the same without the colon in the wizard report.
        const char* named_format = kind_ == report::configuration ? " (ILS%ld): between ( " : " (ILS%ld) between ( ";
        const std::string label =
            name.empty() ? formatted("Independent loudspeaker %ld: between ( ", n) : name + formatted(named_format, n);
        // A limit tied to the listener is stored as 0; the marker makes it read "listener".
        float minimum[3], maximum[3];
        // Each axis is decided separately: with constrain_minimum the lower limit reads as the
        // listener and the upper keeps its stored number, with constrain_both neither number is
        // shown.
        for (int a = 0; a < 3; ++a) {
            const int32_t tie = s.constrain_to_listener[a];
            minimum[a] = tie == constrain_minimum || tie == constrain_both ? listener_marker : s.minimum[a];
            maximum[a] = tie == constrain_maximum || tie == constrain_both ? listener_marker : s.maximum[a];
        }
        cursor_.x = area_.left;
        coordinates(label, minimum);
        coordinates(",  and ( ", maximum);
        next_line();
    }

    // The mode flags are bits and can be combined. A centre loudspeaker is described first and
    // alone; for the others displacement, mirroring and phase each add a line, in that order, the
    // later ones worded to read on from the earlier.
    void dependent_line(int d) {
        const dependent_driver& s = configuration_.dependent[d - 1];
        // Not checked here: a number outside the table is still printed, and the name lookup
        // treats it as unnamed.
        const int m = s.controlling_driver;
        const int32_t f = s.mode_flags;
        if (f & centre_front) {
            line(dependent_label(configuration_, names_, d, " is center speaker controlled by ", m));
            if (kind_ == report::configuration && (f & displaced)) {
                // A centre loudspeaker moves only up or down from where the rule puts it.
                const float offset[3] = {0.0f, 0.0f, s.displacement[2]};
                cursor_.x = area_.left;
                flow(dependent_label(configuration_, names_, d, " is also displaced from ", m));
                coordinates("by ( ", offset);
                next_line();
            }
            // Mirror and phase flags of a centre loudspeaker are therefore not reported.
            return;
        }
        if (f & displaced) {
            cursor_.x = area_.left;
            flow(dependent_label(configuration_, names_, d, " is displaced from ", m));
            coordinates("by ( ", s.displacement);
            next_line();
        }
        std::string axes;
        if (f & mirror_x) axes += "X ";
        if (f & mirror_y) axes += "Y ";
        if (f & mirror_z) axes += "Z ";
        if (!axes.empty()) {
            // After the displacement line the loudspeakers are named already.
            std::string text = "  and mirrors position of the independent speaker in ";
            if (!(f & displaced))
                text = dependent_label(configuration_, names_, d, " mirrors position of ", m) + " in ";
            text += axes;
            // Each axis adds two characters, its letter and a space: "X " has size 2 and takes the
            // singular, "X Y " has size 4 and takes the plural.
            text += axes.size() < 3 ? "axis." : " axes.";
            text += " Mirror imaging about ";
            text += (f & mirror_about_listener) ? "the listener" : "room center";
            line(text);
        }
        if (f & phase_inverted) line("  and is 180 degrees out of phase");
    }

    // The writer keeps references, not copies, so the view, the configuration and the names must
    // outlive it. Both draw functions use it as a local.
    const view_context& view_;
    canvas& c_;
    text_cursor& cursor_;
    const rectangle& area_;
    const room_configuration& configuration_;
    const speaker_name_list& names_;
    report kind_;
    length_units units_;
    int h_ = 0;
};

}  // namespace

// With both names known, dependent 2 and independent 1 give for example "Rear (DLS2) is displaced
// from Main (ILS1)". The phrase brings its own spaces. If the dependent loudspeaker has no name,
// both are given by number, even when the independent one is named.
std::string dependent_label(const room_configuration& configuration, const speaker_name_list& names, int dependent,
                            std::string_view phrase, int independent) {
    const std::string dependent_name = name_of(names, dependent_name_index(configuration, dependent));
    if (dependent_name.empty()) {
        return formatted("Dependent speaker %ld ", dependent) + std::string(phrase) +
               formatted(" of independent speaker %ld", independent);
    }
    std::string label = dependent_name + formatted(" (DLS%ld)", dependent) + std::string(phrase);
    const std::string independent_name = name_of(names, independent_name_index(configuration, independent));
    if (independent_name.empty())
        label += formatted(" of independent speaker %ld ", independent);
    else
        label += independent_name + formatted(" (ILS%ld)", independent);
    return label;
}

// Null means that the choice has no name here, so callers must test the result before making a
// string of it.
const char* wizard_report_name(int32_t choice) {
    switch (choice) {
        case wizard_stereo:
        case wizard_stereo_woofers:
            return "Stereo wizard";
        case wizard_stereo_centre:
            return "Stereo pair with center loudspeaker wizard";
        case wizard_subwoofer:
            return "Sub-woofer wizard";
        case wizard_five_matched:
            return "Multichannel music/home theater (5 matched speakers) wizard";
        case wizard_dipole_surrounds:
            return "Multichannel music/home theater (with dipole surrounds) wizard";
        default:
            return nullptr;
    }
}

// The results pointers are followed without a test, so the source must carry both a configuration
// and a name table.
void draw_configuration_report(const view_context& view, const configuration_report_source& source) {
    const room_configuration& c = *source.configuration;
    report_writer w(view, c, *source.names, report::configuration);
    w.title("Configuration");

    w.coordinates_line("Room dimensions: (", c.room_dimensions);
    w.separator();

    w.range_line("Listener location range: between (", c.listener.minimum, c.listener.maximum);
    w.separator();

    w.line(counts_text("Number of independent loudspeakers %ld; Number of dependent loudspeakers %ld ", c));
    w.independent_lines();
    w.dependent_lines();
    w.separator();
    // Comes last because in this report the distance constraint leaves its line open; text added
    // after it would need next_line first.
    w.constraint_lines();
}

void draw_wizard_report(const view_context& view, const wizard_report_source& source) {
    const room_configuration& c = *source.configuration;
    report_writer w(view, c, *source.names, report::wizard);
    w.title("Wizard information");

    const char* wizard = wizard_report_name(source.wizard_used);
    // The test for null is needed because building a std::string from a null pointer is undefined.
    w.line(std::string("The ") + (wizard ? wizard : "") + " has done the following:");
    w.range_line("Listener location range set between (", c.listener.minimum, c.listener.maximum);
    w.line(counts_text("Number of independent loudspeakers (ILS) %ld; Number of dependent loudspeakers (DLS) %ld ", c));
    w.independent_lines();
    w.dependent_lines();
    w.separator();
    // Here the distance constraint ends its own line, so the separator and the closing hints start
    // below it.
    w.constraint_lines();
    w.separator();
    w.line("To change any of the setting use menu option 'Edit', 'Whole configuration'");
    w.line("Else start optimization via 'Action', 'Start'");
}

}  // namespace tessaly
