/*
 * Turns the results of a run, of a single evaluation and of a sensitivity table into strings, as
 * text and as JSON, leaving the results untouched. Positions come from a flat vector: three floats
 * for each independent loudspeaker, then three for the listener, from which place_source derives
 * where a source stands. Run reports take positions and seat errors from the best slot of the
 * results, while evaluation reports use the vector in their summary and the current slot. Strings
 * enter the JSON through json_string and floats through json_number, so escaping and non-finite
 * values are each settled in one place. The public functions return finished strings, except
 * add_json_member, which extends an object already built.
 */
#include "app/batch_report.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/terminal_text.h"
#include "config/units.h"
#include "optimizer/positions.h"
#include "optimizer/sensitivity.h"
#include "optimizer/source_failure.h"

namespace tessaly {

namespace {

// The format must consume exactly one long: callers pass int and int32_t values, and the parameter
// widens them to match %ld. Text beyond 63 characters is cut, not written past the buffer.
std::string formatted(const char* format, long value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The Data view's coordinate line: a value above the display marker shows as "listener" or
// as nothing; the search never puts one in a vector, but the rule costs nothing.
std::string coordinate_line(const std::string& label, const float xyz[3]) {
    std::string line = label;
    for (int c = 0; c < 3; ++c) {
        const float v = xyz[c];
        // The larger marker has to be tested first: 2000000 exceeds both limits and shows as
        // nothing, while 250000 fails this test and shows as "listener".
        if (v > 1000000.0f) {
        } else if (v > 100000.0f) {
            line += "listener";
        } else {
            line += format_length(v, length_units::metres);
        }
        line += c < 2 ? "," : " ) m";
    }
    return line;
}

// A byte outside UTF-8 arrives read as Latin-1, so that a reader can restore it from its
// code point; the controls are escaped as JSON wants them.
void write_json_escape(std::string& out, std::string_view, unsigned code_point) {
    if (code_point == '"' || code_point == '\\') {
        out += '\\';
        out += static_cast<char>(code_point);
        return;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code_point);
    out += buffer;
}

void json_triple(std::string& out, const float xyz[3]) {
    out += '[';
    for (int c = 0; c < 3; ++c) {
        if (c) out += ',';
        out += json_number(xyz[c]);
    }
    out += ']';
}

// "Seat 1 (0, 0.6, 0) error parameter for best solution so far: 1.2345", one line a seat;
// nothing without seats.
std::string seat_lines(const room_configuration& work, const float errors[max_seats], const char* which) {
    std::string out;
    // The count is clamped because it indexes arrays of max_seats entries; a negative count gives
    // no lines.
    for (int k = 0; k < std::clamp(work.seats.count, 0, max_seats); ++k) {
        const float* o = work.seats.offset[k];
        // Seats are numbered from 1 in the text but from 0 in the arrays. An empty `which` adds no
        // space, so the line then reads "error parameter: 1.2345".
        out += "Seat " + std::to_string(k + 1) + " (" + real_text(o[0], 5) + ", " + real_text(o[1], 5) + ", " +
               real_text(o[2], 5) + ") error parameter" + (which[0] ? std::string(" ") + which : std::string()) + ": " +
               real_text(errors[k], 5) + "\n";
    }
    return out;
}

// ,"seats":[{"offset":[x,y,z],"error":E},...] when seats are defined; each error that of the
// arrangement given, or null when there is none.
void json_seats(std::string& out, const room_configuration& work, const float* errors) {
    const int count = std::clamp(work.seats.count, 0, max_seats);
    // Without seats the key is left out altogether rather than written as an empty array.
    if (count == 0) return;
    out += ",\"seats\":[";
    for (int k = 0; k < count; ++k) {
        if (k) out += ',';
        out += "{\"offset\":";
        json_triple(out, work.seats.offset[k]);
        out += ",\"error\":" + (errors != nullptr ? json_number(errors[k]) : std::string("null")) + "}";
    }
    out += ']';
}

void json_sources(std::string& out, const room_configuration& work, const float vector[]) {
    // The listener follows the independent loudspeakers in the vector: with two of them, floats 0
    // to 5 are theirs and 6 to 8 the listener's. The vector must therefore hold at least 3 *
    // independent_count + 3 floats.
    const float* listener = vector + 3 * work.independent_count;
    out += '[';
    for (int k = 0; k < source_count(work); ++k) {
        if (k) out += ',';
        placed_source s = place_source(work, k, vector, listener);
        json_triple(out, s.position);
    }
    out += ']';
}

// Beside the positions: "labels" ("ILS1", ..., "DLS1", ...) and "names" ("" for a loudspeaker
// without one), in the order of the sources.
void json_labels_and_names(std::string& out, const room_configuration& record, const speaker_name_list& names) {
    out += ",\"labels\":[";
    for (int k = 0; k < source_count(record); ++k) out += (k ? "," : "") + json_string(source_label(record, k));
    out += "],\"names\":[";
    for (int k = 0; k < source_count(record); ++k) out += (k ? "," : "") + json_string(source_name(record, names, k));
    out += ']';
}

void json_spectrum(std::string& out, const optimization_results& r, int type) {
    out += '[';
    // Both bin limits are inclusive, and a first bin above the last gives an empty array. The
    // comma test compares with the first bin, not with zero, because the range need not start
    // there.
    for (int j = r.first_bin[type]; j <= r.last_bin[type]; ++j) {
        if (j > r.first_bin[type]) out += ',';
        out += '[';
        // Bins count from 1, so bin 1 lies at 0 Hz and bin 11 at ten bin widths.
        out += json_number(static_cast<float>(j - 1) * r.bin_width[type]);
        out += ',';
        out += json_number(r.spectra[result_current][type][j]);
        out += ']';
    }
    out += ']';
}

}  // namespace

std::string json_string(std::string_view text) { return "\"" + escaped_text(text, write_json_escape, "\"\\") + "\""; }

// JSON has no notation for infinity or NaN, hence null.
std::string json_number(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    // Tries 6 significant digits first and adds one until the text reads back to the same float.
    // 0.1f stops at once as 0.1, whereas one third needs 8 digits, 0.33333334. Nine digits are
    // enough for any finite float, so the loop cannot end on an inexact text.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string data_summary_text(const room_configuration& record, const speaker_name_list& names,
                              const optimization_results& r, int32_t solutions_found) {
    std::string out;
    out += "Optimization data\n";
    // The run-start values are no result: a run in which nothing was scored says so.
    if (!run_has_result(r)) return out + no_solution_summary + "\n";
    out += "Best value so far: " + real_text(r.errors[result_best], 5) + "\n";
    out += "Worst value so far: " + real_text(r.errors[result_worst], 5) + "\n";
    out += "Last computed value: " + real_text(r.errors[result_current], 5) + "\n";
    out += formatted(solutions_found < 10 ? "%ld solutions found " : "%2ld solutions found ", solutions_found) + "\n";
    out += "Listener and Loudspeaker Coordinates for best solution so far: \n";

    const float* best = r.positions[result_best];
    const std::string seats = seat_lines(record, r.seat_errors[result_best], "for best solution so far");
    const float* listener = best + 3 * record.independent_count;
    out += coordinate_line("Listener position: (", listener) + "\n";
    for (int k = 0; k < source_count(record); ++k) {
        const bool independent = k < record.independent_count;
        // Dependent loudspeakers follow the independent ones in k but are numbered from 1 again:
        // with two independent ones, k = 2 is dependent loudspeaker 1.
        const int number = independent ? k + 1 : k - record.independent_count + 1;
        const std::string name = source_name(record, names, k);
        std::string label;
        if (name.empty())
            label = std::string(independent ? "Independent" : "Dependent") + formatted(" loudspeaker %ld: ( ", number);
        else
            label = terminal_text(name) + formatted(independent ? " (ILS%ld): ( " : " (DLS%ld): ( ", number);
        placed_source s = place_source(record, k, best, listener);
        out += coordinate_line(label, s.position) + "\n";
    }
    return out + seats;
}

std::string run_json(const room_configuration& work, const source_names& labels, const optimization_results& r,
                     const run_summary& s) {
    // Until an arrangement has been scored the best, worst and current slots hold the run-start
    // values, which are no result: null, as the positions are.
    const bool found = run_has_result(r);
    // Errors share this one test for a result, so that a run-start value cannot slip out as a
    // number.
    const auto value = [found](float v) { return found ? json_number(v) : std::string("null"); };
    const float* best = r.positions[result_best];
    std::string out = "{";
    out += "\"outcome\":" + json_string(s.outcome);
    out += ",\"run_state\":" + std::to_string(s.run_state);
    out += ",\"solutions_found\":" + std::to_string(s.solutions_found);
    out += ",\"evaluations\":" + std::to_string(s.evaluations);
    out += ",\"best_error\":" + value(r.errors[result_best]);
    out += ",\"worst_error\":" + value(r.errors[result_worst]);
    out += ",\"current_error\":" + value(r.errors[result_current]);
    out += ",\"listener\":";
    if (found)
        json_triple(out, best + 3 * work.independent_count);
    else
        out += "null";
    out += ",\"loudspeakers\":";
    if (found) {
        json_sources(out, work, best);
    } else {
        out += '[';
        // One null per source keeps the array as long as "labels" and "names" when both records
        // describe the same sources, so a reader can still pair them by index.
        for (int k = 0; k < source_count(work); ++k) out += k ? ",null" : "null";
        out += ']';
    }
    json_labels_and_names(out, labels.record, labels.names);
    json_seats(out, work, found ? r.seat_errors[result_best] : nullptr);
    out += ",\"results_file\":" + json_string(s.results_file);
    out += "}\n";
    return out;
}

std::string evaluation_json(const room_configuration& work, const source_names& labels, const optimization_results& r,
                            const evaluation_summary& s) {
    // A negative run state is a failure code. The error, the seat errors and both spectra depend
    // on this flag; the vector and the source positions do not, so s.vector must be valid after a
    // failure too.
    const bool evaluated = s.run_state >= 0;
    std::string out = "{";
    out += "\"run_state\":" + std::to_string(s.run_state);
    out += ",\"error\":" + (evaluated ? json_number(s.error) : std::string("null"));
    out += ",\"vector\":[";
    for (int j = 0; j < s.n; ++j) {
        if (j) out += ',';
        out += json_number(s.vector[j]);
    }
    out += "],\"adjusted\":";
    out += s.adjusted ? "true" : "false";
    out += ",\"sources\":";
    json_sources(out, work, s.vector);
    json_labels_and_names(out, labels.record, labels.names);
    json_seats(out, work, evaluated ? r.seat_errors[result_current] : nullptr);
    out += ",\"short_term\":";
    if (evaluated)
        json_spectrum(out, r, short_term);
    else
        out += "[]";
    out += ",\"long_term\":";
    if (evaluated)
        json_spectrum(out, r, long_term);
    else
        out += "[]";
    out += "}\n";
    return out;
}

std::string evaluation_text(const room_configuration& work, const optimization_results& r,
                            const evaluation_summary& s) {
    std::string out;
    char buffer[96];
    if (s.run_state >= 0) {
        out += "Error parameter: " + real_text(s.error, 5) + "\n";
    } else {
        out += "Not evaluated: run state " + std::to_string(s.run_state) + "\n";
    }
    out += "Settled vector:";
    for (int j = 0; j < s.n; ++j) {
        std::snprintf(buffer, sizeof buffer, "%s %.4f", j ? "," : "", static_cast<double>(s.vector[j]));
        out += buffer;
    }
    out += "\n";
    const float* listener = s.vector + 3 * work.independent_count;
    std::snprintf(buffer, sizeof buffer, "Listener: %.4f, %.4f, %.4f\n", static_cast<double>(listener[0]),
                  static_cast<double>(listener[1]), static_cast<double>(listener[2]));
    out += buffer;
    for (int k = 0; k < source_count(work); ++k) {
        placed_source p = place_source(work, k, s.vector, listener);
        std::snprintf(buffer, sizeof buffer, "Source %d: %.4f, %.4f, %.4f\n", k + 1, static_cast<double>(p.position[0]),
                      static_cast<double>(p.position[1]), static_cast<double>(p.position[2]));
        out += buffer;
    }
    // A failed evaluation ends here, after the vector and the positions, because the seat errors
    // and levels below would not be results of this arrangement.
    if (s.run_state < 0) return out;
    out += seat_lines(work, r.seat_errors[result_current], "");
    // Indexed by the same type number as the bins and spectra, so the order of the titles must
    // follow that of the types.
    const char* titles[2] = {"Short-term spectrum (smoothed, dB re 65 dB)",
                             "Long-term spectrum (smoothed, dB re 65 dB)"};
    for (int type = 0; type < 2; ++type) {
        out += titles[type];
        out += "\nfrequency (Hz), level (dB)\n";
        for (int j = r.first_bin[type]; j <= r.last_bin[type]; ++j) {
            std::snprintf(buffer, sizeof buffer, "%8.2f, %7.2f\n",
                          static_cast<double>(static_cast<float>(j - 1) * r.bin_width[type]),
                          static_cast<double>(r.spectra[result_current][type][j]));
            out += buffer;
        }
    }
    return out;
}

namespace {

// Points are numbered as the vector is laid out: with three independent loudspeakers, points 0 to
// 2 are those loudspeakers and point 3 is the listener.
std::string element_label(const room_configuration& record, int point) {
    return point == record.independent_count ? std::string("listener") : source_label(record, point);
}

// Index 3 stands for a move not tied to one axis; a value outside 0 to 3 gives an empty label
// instead of reading past the table.
const char* axis_label(int axis) {
    constexpr const char* labels[4] = {"x", "y", "z", "any"};
    return axis >= 0 && axis < 4 ? labels[axis] : "";
}

}  // namespace

std::string sensitivity_text(const room_configuration& record, const sensitivity_table* table) {
    if (table == nullptr) return "\nSensitivity: there is no result to move the elements from\n";
    std::string out = "\nSensitivity (error parameter " + real_text(table->optimum_error, 5) + " where it stands)\n";
    char buffer[160];
    // The column widths here must match those of the row formats below, which are split in two: 9,
    // 5 and 10 in the first, 12 and 11 in the second.
    std::snprintf(buffer, sizeof buffer, "%-9s %-5s %10s %12s %11s\n", "element", "axis", "radius (m)", "error",
                  "change (%)");
    out += buffer;
    for (int k = 0; k < table->count; ++k) {
        const sensitivity_row& row = table->rows[static_cast<std::size_t>(k)];
        // The label is a temporary string that lives until the end of this statement, long enough
        // for snprintf to copy its characters.
        std::snprintf(buffer, sizeof buffer, "%-9s %-5s %10.2f ", element_label(record, row.point).c_str(),
                      axis_label(row.axis), static_cast<double>(row.radius_m));
        out += buffer;
        if (row.code != 0) {
            // The reason takes the place of the error and change columns, whose values are not
            // used when the code is nonzero.
            out += std::string("not scored: ") + sensitivity_failure_text(row.code);
        } else {
            std::snprintf(buffer, sizeof buffer, "%12s %+11.2f", real_text(row.error, 5).c_str(),
                          static_cast<double>(row.change_percent));
            out += buffer;
        }
        // Written for scored and failed rows alike, since a constraint can move an arrangement
        // that then cannot be scored.
        if (row.adjusted) out += "  adjusted";
        out += "\n";
    }
    return out;
}

std::string sensitivity_json(const room_configuration& record, const sensitivity_table* table) {
    // The word null is itself a complete JSON value, so the result can go to add_json_member
    // whether or not there is a table.
    if (table == nullptr) return "null";
    std::string out = "[";
    for (int k = 0; k < table->count; ++k) {
        const sensitivity_row& row = table->rows[static_cast<std::size_t>(k)];
        const bool scored = row.code == 0;
        if (k) out += ',';
        out += "{\"element\":" + json_string(element_label(record, row.point));
        out += ",\"axis\":" + json_string(axis_label(row.axis));
        out += ",\"radius\":" + json_number(row.radius_m);
        out += ",\"error\":" + (scored ? json_number(row.error) : std::string("null"));
        out += ",\"change_percent\":" + (scored ? json_number(row.change_percent) : std::string("null"));
        out += std::string(",\"adjusted\":") + (row.adjusted ? "true" : "false");
        // Present only in failed rows, so its absence marks a scored one.
        if (!scored) out += ",\"failure\":" + json_string(sensitivity_failure_text(row.code));
        out += '}';
    }
    return out + "]";
}

void add_json_member(std::string& object_line, std::string_view name, const std::string& value) {
    // The last closing brace is the object's own, as only the newline follows it; braces nested in
    // earlier members are passed over. Text without a brace is left unchanged.
    const std::string::size_type close = object_line.rfind('}');
    if (close == std::string::npos) return;
    // The name is escaped here but the value goes in as it stands, so it must already be JSON. The
    // comma is unconditional, so the object needs a member beforehand: {"a":1} with b and 2
    // becomes {"a":1,"b":2}, the newline still last.
    const std::string member = "," + json_string(name) + ":" + value;
    object_line.insert(close, member);
}

}  // namespace tessaly
