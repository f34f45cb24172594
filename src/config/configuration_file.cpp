#include "config/configuration_file.h"

#include <cerrno>
#include <cmath>
#include <string_view>

#include "config/atomic_file.h"
#include "config/byte_io.h"
#include "config/file_reader.h"

namespace tessaly {

namespace {

void put3(byte_writer& w, const float (&v)[3]) {
    for (const float x : v) w.put_float(x);
}

void get3(byte_reader& r, float (&v)[3]) {
    for (float& x : v) x = r.get_float();
}

// The twelve blocks, in file order. One function per direction keeps the two in step; the
// offsets in the comments are where each block starts.
void write_blocks(byte_writer& w, const configuration_file_data& data) {
    const room_configuration& room = data.room;
    // 0: limits.
    for (const independent_driver& ils : room.independent) {
        put3(w, ils.minimum);
        put3(w, ils.maximum);
    }
    for (int axis = 0; axis < 3; ++axis) {
        w.put_float(room.listener.minimum[axis]);
        w.put_float(room.listener.maximum[axis]);
    }
    // 264: loudspeakers.
    w.put_int32(room.independent_count);
    w.put_int32(room.dependent_count);
    for (const dependent_driver& dls : room.dependent) put3(w, dls.displacement);
    for (const dependent_driver& dls : room.dependent) w.put_int32(dls.mode_flags);
    for (const dependent_driver& dls : room.dependent) w.put_int32(dls.controlling_driver);
    put3(w, room.room_dimensions);
    for (const independent_driver& ils : room.independent)
        for (const int32_t c : ils.constrain_to_listener) w.put_int32(c);
    // 604: constraints.
    w.put_int32(room.constraints.min_distance_enabled);
    w.put_float(room.constraints.min_distance);
    w.put_int32(room.constraints.stereo_enabled);
    w.put_float(room.constraints.stereo_ratio_min);
    w.put_float(room.constraints.stereo_ratio_max);
    // 624 to 668: the run settings in their six blocks.
    const run_settings& s = data.settings;
    w.put_float(s.frequency_low);
    w.put_float(s.frequency_high);
    w.put_int32(s.solutions);
    w.put_int32(s.confirm_factor);
    w.put_int32(s.weight_short_term);
    w.put_int32(s.weight_long_term);
    w.put_int32(s.extreme_starts);
    w.put_int32(s.repeatable_starts);
    w.put_int32(s.termination_mode);
    w.put_int32(s.max_iterations);
    w.put_float(s.error_tolerance);
    w.put_int32(s.frequency_based_modal);
    // 672: name indexes, 752: name count, 756: name list.
    for (const independent_driver& ils : room.independent) w.put_int32(ils.name_index);
    for (const dependent_driver& dls : room.dependent) w.put_int32(dls.name_index);
    w.put_int32(data.names.speaker_name_count);
    for (const auto& name : data.names.speaker_names) w.put_bytes(name, name_bytes);
}

void read_blocks(byte_reader& r, configuration_file_data& data) {
    room_configuration& room = data.room;
    for (independent_driver& ils : room.independent) {
        get3(r, ils.minimum);
        get3(r, ils.maximum);
    }
    for (int axis = 0; axis < 3; ++axis) {
        room.listener.minimum[axis] = r.get_float();
        room.listener.maximum[axis] = r.get_float();
    }
    room.independent_count = r.get_int32();
    room.dependent_count = r.get_int32();
    for (dependent_driver& dls : room.dependent) get3(r, dls.displacement);
    for (dependent_driver& dls : room.dependent) dls.mode_flags = r.get_int32();
    for (dependent_driver& dls : room.dependent) dls.controlling_driver = r.get_int32();
    get3(r, room.room_dimensions);
    for (independent_driver& ils : room.independent)
        for (int32_t& c : ils.constrain_to_listener) c = r.get_int32();
    room.constraints.min_distance_enabled = r.get_int32();
    room.constraints.min_distance = r.get_float();
    room.constraints.stereo_enabled = r.get_int32();
    room.constraints.stereo_ratio_min = r.get_float();
    room.constraints.stereo_ratio_max = r.get_float();
    run_settings& s = data.settings;
    s.frequency_low = r.get_float();
    s.frequency_high = r.get_float();
    s.solutions = r.get_int32();
    s.confirm_factor = r.get_int32();
    s.weight_short_term = r.get_int32();
    s.weight_long_term = r.get_int32();
    s.extreme_starts = r.get_int32();
    s.repeatable_starts = r.get_int32();
    s.termination_mode = r.get_int32();
    s.max_iterations = r.get_int32();
    s.error_tolerance = r.get_float();
    s.frequency_based_modal = r.get_int32();
    for (independent_driver& ils : room.independent) ils.name_index = r.get_int32();
    for (dependent_driver& dls : room.dependent) dls.name_index = r.get_int32();
    data.names.speaker_name_count = r.get_int32();
    for (auto& name : data.names.speaker_names) r.get_bytes(name, name_bytes);
}

// "<what> <value>[ of <whose>] is outside <low> to <high>": the value stands beside the field
// it belongs to, the loudspeaker after it.
std::string outside(const std::string& what, int32_t value, int low, int high, const std::string& whose = {}) {
    return what + " " + std::to_string(value) + (whose.empty() ? "" : " of " + whose) + " is outside " +
           std::to_string(low) + " to " + std::to_string(high);
}

constexpr const char* axis_letters[3] = {"x", "y", "z"};

// The bits of mode_flags that have a meaning. Another bit would be ignored by the position
// rule yet still make the flags non-zero, which decides whose level the loudspeaker takes.
constexpr int32_t known_mode_flags =
    displaced | mirror_x | mirror_y | mirror_z | phase_inverted | mirror_about_listener | centre_front;

// The counts, the values other parts use as table indexes, and the fields of the loudspeakers
// within the counts that the search reads as a rule or a length. Entries beyond the counts
// are never read, so they may carry anything. The counts are checked first: every other test
// here relies on them.
std::string loudspeaker_problem(const room_configuration& room) {
    if (room.independent_count < 1 || room.independent_count > max_loudspeakers)
        return outside("The independent loudspeaker count", room.independent_count, 1, max_loudspeakers);
    if (room.dependent_count < 0 || room.dependent_count > max_loudspeakers)
        return outside("The dependent loudspeaker count", room.dependent_count, 0, max_loudspeakers);
    for (int k = 0; k < room.independent_count; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t rule = room.independent[k].constrain_to_listener[axis];
            if (rule < constrain_none || rule > constrain_both)
                return outside(std::string("The ") + axis_letters[axis] + " constrain-to-listener rule", rule,
                               constrain_none, constrain_both, "independent loudspeaker " + std::to_string(k + 1));
        }
    for (int d = 0; d < room.dependent_count; ++d) {
        const dependent_driver& dls = room.dependent[d];
        const std::string which = "dependent loudspeaker " + std::to_string(d + 1);
        if (dls.controlling_driver < 1 || dls.controlling_driver > room.independent_count)
            return outside("The controlling loudspeaker", dls.controlling_driver, 1, room.independent_count, which);
        if ((dls.mode_flags & ~known_mode_flags) != 0)
            return outside("The mode flags", dls.mode_flags, 0, known_mode_flags, which);
        // A NaN here would pass every later distance test as false and surface as a
        // misleading constraint failure with nan coordinates in the summary.
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(dls.displacement[axis]))
                return std::string("The ") + axis_letters[axis] + " displacement of " + which +
                       " is not a finite length";
    }
    return {};
}

// The values other parts use as table indexes or loop bounds, the run and constraint settings
// the engine's arrays and tests are made for, and the room and boxes the analysis grid and
// the search are built on. A file failing any of them would make the program read outside
// its tables or compute with values that mean nothing, so it is refused as a whole. Empty
// when the data is usable.
std::string problem_of(const configuration_file_data& data) {
    const room_configuration& room = data.room;
    std::string problem = loudspeaker_problem(room);
    if (!problem.empty()) return problem;
    for (const independent_driver& ils : room.independent)
        if (ils.name_index < 0 || ils.name_index >= max_names)
            return outside("A name index", ils.name_index, 0, max_names - 1);
    for (const dependent_driver& dls : room.dependent)
        if (dls.name_index < 0 || dls.name_index >= max_names)
            return outside("A name index", dls.name_index, 0, max_names - 1);
    if (data.names.speaker_name_count < 0 || data.names.speaker_name_count > max_names)
        return outside("The name count", data.names.speaker_name_count, 0, max_names);
    for (int i = 0; i < max_names; ++i)
        if (!name_terminated(data.names.speaker_names[i]))
            return "Name " + std::to_string(i) + " has no terminating zero";
    problem = run_settings_problem(data.settings);
    if (problem.empty()) problem = constraint_settings_problem(room.constraints);
    if (!problem.empty()) return problem;
    // The analysis grid divides by the room and takes logarithms of its diagonal: a room of
    // 0, NaN or infinity would give it no meaning. The limits test reads the constrain-to-
    // listener rules, which the loudspeaker test has already held to their table.
    problem = room_dimensions_problem(room.room_dimensions);
    if (problem.empty()) problem = limits_outside_room(room);
    return problem;
}

void report(std::string* problem, std::string text) {
    if (problem != nullptr) *problem = std::move(text);
}

// The seats block, after the twelve: written only when seats are defined, so that a file
// without seats is the twelve blocks alone. An older reader ignores it as it ignores any
// bytes after the blocks.
constexpr char seats_magic[8] = {'T', 's', 'y', 'S', 'e', 'a', 't', 's'};
constexpr int32_t seats_block_version = 1;
constexpr std::size_t seats_block_head = sizeof seats_magic + 3 * 4;  // magic, version, count, mode

void write_seats_block(byte_writer& w, const listening_seats& seats) {
    if (seats.count <= 0) return;
    w.put_bytes(seats_magic, sizeof seats_magic);
    w.put_int32(seats_block_version);
    w.put_int32(seats.count);
    w.put_int32(seats.mode);
    for (int k = 0; k < seats.count && k < max_seats; ++k) put3(w, seats.offset[k]);
}

// Bytes after the twelve blocks: a seats block when they start with its magic word, read
// whole or refused; anything else is ignored and the configuration has no seats.
std::string read_seats_block(std::string_view extra, listening_seats& seats) {
    seats = listening_seats{};
    if (extra.size() < sizeof seats_magic || extra.substr(0, sizeof seats_magic) != std::string_view(seats_magic, 8))
        return {};
    byte_reader r(extra.substr(sizeof seats_magic));
    const int32_t version = r.get_int32();
    const int32_t count = r.get_int32();
    const int32_t mode = r.get_int32();
    if (r.ran_out()) return "The seats block after the configuration is cut short";
    if (version != seats_block_version)
        return "The seats block is of version " + std::to_string(version) + ", which this program cannot read";
    if (count < 1 || count > max_seats)
        return "The seats block holds " + std::to_string(count) + " seats, outside 1 to " + std::to_string(max_seats);
    const std::size_t expected = seats_block_head + static_cast<std::size_t>(count) * 12u;
    if (extra.size() != expected)
        return "The seats block holds " + std::to_string(extra.size()) + " bytes where " + std::to_string(count) +
               " seats take " + std::to_string(expected);
    seats.count = count;
    seats.mode = mode;
    for (int k = 0; k < count; ++k) get3(r, seats.offset[k]);
    return {};
}

}  // namespace

std::string encode_configuration(const configuration_file_data& data) {
    byte_writer w;
    write_blocks(w, data);
    write_seats_block(w, data.room.seats);
    return w.bytes();
}

load_result decode_configuration(const std::string& bytes, configuration_file_data& out, std::string* problem) {
    if (bytes.size() < static_cast<std::size_t>(configuration_file_size)) {
        report(problem, "It holds " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                            std::to_string(configuration_file_size) + " of a configuration file");
        return load_result::incorrect_format;
    }
    // Overlay onto a copy, so that fields the file does not carry (the levels) keep their values
    // and a refused file leaves `out` as it was.
    configuration_file_data read = out;
    byte_reader r(std::string_view(bytes).substr(0, configuration_file_size));
    read_blocks(r, read);
    std::string why = read_seats_block(std::string_view(bytes).substr(configuration_file_size), read.room.seats);
    if (why.empty()) why = problem_of(read);
    if (why.empty()) why = seats_problem(read.room);
    if (!why.empty()) {
        report(problem, std::move(why));
        return load_result::incorrect_format;
    }
    out = read;
    return load_result::ok;
}

bool save_configuration_file(const std::string& path, const configuration_file_data& data, std::string* problem) {
    return write_file_atomically(path, encode_configuration(data), problem);
}

load_result load_configuration_file(const std::string& path, configuration_file_data& out, std::string* problem) {
    const file_read file = read_regular_file(path, configuration_read_cap);
    switch (file.status) {
        case file_read_status::ok:
            return decode_configuration(file.bytes, out, problem);
        case file_read_status::cannot_open: {
            const int error = errno;  // the caller may report it
            report(problem, file.problem);
            errno = error;
            return load_result::cannot_open;
        }
        case file_read_status::not_a_file:
        case file_read_status::read_failed:
            break;
    }
    // A folder or a device opens but holds no configuration.
    report(problem, file.problem);
    return load_result::incorrect_format;
}

}  // namespace tessaly
