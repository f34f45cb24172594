/*
 * Turns a configuration into a JSON document and back. Saving builds the document from the
 * structure, part by part, and hands its finished text to the atomic writer. Loading reads the
 * file up to a size cap, parses it and fills a working copy of the caller's data; a reader that
 * meets a bad value throws with the path of the field, and decode_configuration_json turns that
 * into a result. The filled copy must then pass the .roi decoder as well before it replaces the
 * caller's data. The word and field tables serve both directions, so a spelling is changed in one
 * place.
 */
#include "config/configuration_json.h"

#include <cerrno>
#include <span>

#include "config/atomic_file.h"
#include "config/configuration_json_fields.h"
#include "config/configuration_json_keys.h"
#include "config/file_reader.h"
#include "config/json_document.h"
#include "config/json_names.h"

namespace tessaly {

namespace {

namespace keys = json_keys;

// A value with a word of its own; any other value is written as the number it is, so that an
// unused entry keeps whatever it held.
struct word {
    int32_t value;
    const char* text;
};

constexpr word rule_words[] = {
    {constrain_none, "none"}, {constrain_minimum, "minimum"}, {constrain_maximum, "maximum"}, {constrain_both, "both"}};
constexpr word termination_words[] = {{termination_within_1mm, "within_1mm"},
                                      {termination_error_tolerance, "error_tolerance"},
                                      {termination_either, "either"}};
// These values are bits, tested and combined as masks by mode_of and read_mode; the values of the
// other word tables are compared whole.
constexpr word mode_words[] = {{displaced, "displaced"},
                               {mirror_x, "mirror_x"},
                               {mirror_y, "mirror_y"},
                               {mirror_z, "mirror_z"},
                               {phase_inverted, "phase_inverted"},
                               {mirror_about_listener, "mirror_about_listener"},
                               {centre_front, "centre_front"}};

constexpr word seat_mode_words[] = {{seats_mean, "mean"}, {seats_worst, "worst"}};

json_document word_or_number(int32_t value, std::span<const word> words) {
    for (const word& w : words)
        if (w.value == value) return json_document(w.text);
    return json_document(value);
}

// Serves the error messages. The separator goes before each word but the first, so seat_mode_words
// gives "mean, worst".
std::string word_list(std::span<const word> words) {
    std::string list;
    for (const word& w : words) list += (list.empty() ? "" : ", ") + std::string(w.text);
    return list;
}

// Takes either spelling. An integer is returned without a look at the table, so that what
// word_or_number wrote as a number comes back; its range is left to decode_configuration at the
// end of the load. A constrain-to-listener rule of 7, for one, passes here and is refused there if
// its loudspeaker is within the count. A string must match a word exactly, case included.
int32_t read_word(const json_document& value, const std::string& path, std::span<const word> words) {
    if (value.is_number_integer()) return read_json_int32(value, path);
    if (!value.is_string()) throw json_field_error(path, "expected one of " + word_list(words));
    const std::string text = value.get<std::string>();
    for (const word& w : words)
        if (text == w.text) return w.value;
    throw json_field_error(path, "\"" + text + "\" is none of " + word_list(words));
}

// The named bits as words, and the bits without a name, if any, as one number after them.
json_document mode_of(int32_t flags) {
    json_document list = json_document::array();
    // Gathers the bits that were given a word, so that what is left over can be found after the
    // loop.
    int32_t named = 0;
    for (const word& w : mode_words)
        if ((flags & w.value) != 0) {
            list.push_back(w.text);
            named |= w.value;
        }
    // Several bits without a word go out as one combined number, which read_mode can take back as
    // a single item. Flags of 0 give an empty list.
    if ((flags & ~named) != 0) list.push_back(flags & ~named);
    return list;
}

// The items are joined with a bitwise or, so their order and any repeats make no difference, and
// an empty list means 0. An item may be a number too, which is how bits without a word return. The
// index goes into the path, so an error in the second item names the list followed by "[1]".
int32_t read_mode(const json_document& value, const std::string& path) {
    if (!value.is_array()) throw json_field_error(path, "expected a list of " + word_list(mode_words));
    int32_t flags = 0;
    for (std::size_t i = 0; i < value.size(); ++i)
        flags |= read_word(value[i], path + "[" + std::to_string(i) + "]", mode_words);
    return flags;
}

// The parameter is a reference to an array of exactly three floats, so a pointer or an array of
// another length does not compile and the loop cannot run past the end.
json_document point_of(const float (&v)[3]) {
    json_document point = json_document::object();
    for (int axis = 0; axis < 3; ++axis) point[keys::axes[axis]] = json_float(v[axis]);
    return point;
}

void read_point(const json_document& value, const std::string& path, float (&v)[3]) {
    json_object_reader point(value, path);
    for (int axis = 0; axis < 3; ++axis)
        v[axis] = read_json_float(point.take(keys::axes[axis]), point.path_of(keys::axes[axis]));
    point.finish();
}

// The level is left out on purpose of the format: it belongs to the engine, and the reader leaves
// that member alone.
json_document independent_entry(const independent_driver& ils) {
    json_document rules = json_document::object();
    for (int axis = 0; axis < 3; ++axis)
        rules[keys::axes[axis]] = word_or_number(ils.constrain_to_listener[axis], rule_words);
    // A braced list whose items are all pairs starting with a string becomes a JSON object; an
    // item of another shape would turn the whole into an array.
    return {{keys::name_index, ils.name_index},
            {keys::minimum, point_of(ils.minimum)},
            {keys::maximum, point_of(ils.maximum)},
            {keys::constrain_to_listener, rules}};
}

// Fills the driver in place, member by member, and does not assign level_db. A loaded entry
// therefore keeps the level it had in the caller's data, from which the working copy was made.
void read_independent_entry(const json_document& value, const std::string& path, independent_driver& ils) {
    json_object_reader entry(value, path);
    ils.name_index = read_json_int32(entry.take(keys::name_index), entry.path_of(keys::name_index));
    read_point(entry.take(keys::minimum), entry.path_of(keys::minimum), ils.minimum);
    read_point(entry.take(keys::maximum), entry.path_of(keys::maximum), ils.maximum);
    json_object_reader rules(entry.take(keys::constrain_to_listener), entry.path_of(keys::constrain_to_listener));
    for (int axis = 0; axis < 3; ++axis)
        ils.constrain_to_listener[axis] =
            read_word(rules.take(keys::axes[axis]), rules.path_of(keys::axes[axis]), rule_words);
    rules.finish();
    entry.finish();
}

json_document dependent_entry(const dependent_driver& dls) {
    return {{keys::name_index, dls.name_index},
            {keys::controlling, dls.controlling_driver},
            {keys::mode, mode_of(dls.mode_flags)},
            {keys::displacement, point_of(dls.displacement)}};
}

// The controlling index is taken as any 32-bit integer here; whether it points to a usable
// loudspeaker is for decode_configuration to say, once the counts are known as well.
void read_dependent_entry(const json_document& value, const std::string& path, dependent_driver& dls) {
    json_object_reader entry(value, path);
    dls.name_index = read_json_int32(entry.take(keys::name_index), entry.path_of(keys::name_index));
    dls.controlling_driver = read_json_int32(entry.take(keys::controlling), entry.path_of(keys::controlling));
    dls.mode_flags = read_mode(entry.take(keys::mode), entry.path_of(keys::mode));
    read_point(entry.take(keys::displacement), entry.path_of(keys::displacement), dls.displacement);
    entry.finish();
}

// A table of `count` entries in use, all of `entries` written.
template <typename Entry, typename Write>
json_document table_of(int32_t count, std::span<const Entry> entries, Write write) {
    json_document list = json_document::array();
    for (const Entry& e : entries) list.push_back(write(e));
    return {{keys::count, count}, {keys::entries, list}};
}

// Reads the count and the entries listed; the entries after them are reset by `clear`. A list
// shorter than the count would leave entries in use unsaid.
template <typename Entry, typename Read, typename Clear>
void read_table(const json_document& value, const char* name, int32_t& count, std::span<Entry> entries, Read read,
                Clear clear) {
    // `name` is both the start of the paths in error messages and the name handed to keys::entry,
    // so it must be the key under which the caller took `value`.
    json_object_reader table(value, name);
    count = read_json_int32(table.take(keys::count), table.path_of(keys::count));
    const json_document& list = table.take(keys::entries);
    const std::string path = table.path_of(keys::entries);
    if (!list.is_array()) throw json_field_error(path, "expected a list");
    // The loop below stops at the table's size, so without this test surplus entries would be
    // dropped without a word.
    if (list.size() > entries.size())
        throw json_field_error(path, "lists " + std::to_string(list.size()) + " entries, more than the " +
                                         std::to_string(entries.size()) + " the table holds");
    // Runs over the whole table and not over the list, because the working copy still holds the
    // caller's old entries. With 3 entries listed and room for 8, entries 0 to 2 are read and 3 to
    // 7 cleared.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i < list.size())
            read(list[i], keys::entry(name, static_cast<int>(i)), entries[i]);
        else
            clear(entries[i]);
    }
    // A count of 4 with 3 entries listed is refused here, while a count of 3 with 5 listed is
    // fine: the last two are kept as unused entries. A count that is negative or above the table's
    // size skips this test and is left to decode_configuration, which refuses it as a count.
    if (count >= 0 && static_cast<std::size_t>(count) <= entries.size() &&
        list.size() < static_cast<std::size_t>(count))
        throw json_field_error(
            path, "lists " + std::to_string(list.size()) + " entries, fewer than the count " + std::to_string(count));
    table.finish();
}

// The levels are the engine's, not the file's: an entry left out keeps its level.
template <typename Driver>
void clear_driver(Driver& driver) {
    // Saved first because the next line overwrites the whole driver with its defaults. Any member
    // added to a driver is thereby reset too, unless it is carried over in the same way.
    const float level_db = driver.level_db;
    driver = Driver{};
    driver.level_db = level_db;
}

// The plain fields of the constraints and the run settings, each a float or a 32-bit integer
// member; `how` says how an integer is spelt.
enum class spelling { number, switch_value, termination };

// Describes one member for both writing and reading. Each row must set exactly one of `real` and
// `whole` and leave the other null: `real` is tested first, and when it is null `whole` is used
// without a further test. `how` has a meaning for `whole` only.
template <typename Record>
struct plain_field {
    const char* key;
    float Record::*real;
    int32_t Record::*whole;
    spelling how = spelling::number;
};

using constraint_field = plain_field<constraint_settings>;
// A row here is all a new plain constraint needs in this code, since the writer and the reader
// both walk the table.
constexpr constraint_field constraint_fields[] = {
    {keys::min_distance_enabled, nullptr, &constraint_settings::min_distance_enabled, spelling::switch_value},
    {keys::min_distance, &constraint_settings::min_distance, nullptr},
    {keys::stereo_enabled, nullptr, &constraint_settings::stereo_enabled, spelling::switch_value},
    {keys::stereo_ratio_min, &constraint_settings::stereo_ratio_min, nullptr},
    {keys::stereo_ratio_max, &constraint_settings::stereo_ratio_max, nullptr},
};

using run_field = plain_field<run_settings>;
// Rows that name no spelling are plain numbers by the member's default. The reader goes through
// them in this order and stops at the first bad value, so with two bad settings the earlier row is
// the one reported.
constexpr run_field run_fields[] = {
    {keys::frequency_low, &run_settings::frequency_low, nullptr},
    {keys::frequency_high, &run_settings::frequency_high, nullptr},
    {keys::solutions, nullptr, &run_settings::solutions},
    {keys::confirm_factor, nullptr, &run_settings::confirm_factor},
    {keys::weight_short_term, nullptr, &run_settings::weight_short_term},
    {keys::weight_long_term, nullptr, &run_settings::weight_long_term},
    {keys::extreme_starts, nullptr, &run_settings::extreme_starts, spelling::switch_value},
    {keys::repeatable_starts, nullptr, &run_settings::repeatable_starts, spelling::switch_value},
    {keys::termination, nullptr, &run_settings::termination_mode, spelling::termination},
    {keys::max_iterations, nullptr, &run_settings::max_iterations},
    {keys::error_tolerance, &run_settings::error_tolerance, nullptr},
    {keys::frequency_based_modal, nullptr, &run_settings::frequency_based_modal, spelling::switch_value},
};

template <typename Record>
json_document plain_fields_of(const Record& record, std::span<const plain_field<Record>> fields) {
    json_document object = json_document::object();
    for (const plain_field<Record>& f : fields) {
        if (f.real != nullptr) {
            object[f.key] = json_float(record.*f.real);
            continue;
        }
        const int32_t value = record.*f.whole;
        // read_plain_fields undoes these three spellings. A new one needs a branch in both places,
        // for otherwise it falls through to the plain number.
        object[f.key] = f.how == spelling::switch_value  ? json_switch(value)
                        : f.how == spelling::termination ? word_or_number(value, termination_words)
                                                         : json_document(value);
    }
    return object;
}

template <typename Record>
void read_plain_fields(const json_document& value, const char* name, Record& record,
                       std::span<const plain_field<Record>> fields) {
    json_object_reader object(value, name);
    for (const plain_field<Record>& f : fields) {
        const json_document& member = object.take(f.key);
        const std::string path = object.path_of(f.key);
        if (f.real != nullptr)
            record.*f.real = read_json_float(member, path);
        else
            record.*f.whole = f.how == spelling::switch_value  ? read_json_switch(member, path)
                              : f.how == spelling::termination ? read_word(member, path, termination_words)
                                                               : read_json_int32(member, path);
    }
    object.finish();
}

json_document document_of(const configuration_file_data& data) {
    const room_configuration& room = data.room;
    json_document dimensions = json_document::object();
    for (int axis = 0; axis < 3; ++axis) dimensions[keys::dimensions[axis]] = json_float(room.room_dimensions[axis]);
    json_document names = json_document::array();
    // Every name slot is written, in use or not, as table_of does for the loudspeakers; the count
    // is put beside the list at the end.
    for (const auto& entry : data.names.speaker_names) names.push_back(json_name(entry));

    json_document document = json_document::object();
    document[keys::version] = configuration_json_version;
    document[keys::room] = dimensions;
    document[keys::listener] = {{keys::minimum, point_of(room.listener.minimum)},
                                {keys::maximum, point_of(room.listener.maximum)}};
    // The span type is spelt out because the template cannot deduce its entry type from the array
    // itself.
    document[keys::independent] =
        table_of(room.independent_count, std::span<const independent_driver>(room.independent), independent_entry);
    document[keys::dependent] =
        table_of(room.dependent_count, std::span<const dependent_driver>(room.dependent), dependent_entry);
    document[keys::constraints] = plain_fields_of<constraint_settings>(room.constraints, constraint_fields);
    // Without seats the member is left out altogether, and read_document takes its absence as no
    // seats. No count is written: the length of the offsets list stands for it. The second bound
    // in the loop keeps it within max_seats whatever the count says.
    if (room.seats.count > 0) {
        json_document offsets = json_document::array();
        for (int k = 0; k < room.seats.count && k < max_seats; ++k) offsets.push_back(point_of(room.seats.offset[k]));
        document[keys::seats] = {{keys::seats_mode, word_or_number(room.seats.mode, seat_mode_words)},
                                 {keys::offsets, offsets}};
    }
    document[keys::run] = plain_fields_of<run_settings>(data.settings, run_fields);
    document[keys::names] = {{keys::count, data.names.speaker_name_count}, {keys::entries, names}};
    return document;
}

// Writes into `data` as it goes, so a throw halfway leaves it partly filled. It must therefore be
// given a working copy and not the caller's own data.
void read_document(const json_document& document, configuration_file_data& data) {
    room_configuration& room = data.room;
    json_object_reader top(document, "");
    // First, so that a later version's document is refused as such and not for its new fields.
    const int32_t version = read_json_int32(top.take(keys::version), keys::version);
    // The versions must be equal, so a lower number is refused just as a higher one is.
    if (version != configuration_json_version)
        throw json_field_error(keys::version, std::to_string(version) + " is not a version this program reads (" +
                                                  std::to_string(configuration_json_version) + ")");
    json_object_reader dimensions(top.take(keys::room), keys::room);
    for (int axis = 0; axis < 3; ++axis)
        room.room_dimensions[axis] =
            read_json_float(dimensions.take(keys::dimensions[axis]), dimensions.path_of(keys::dimensions[axis]));
    dimensions.finish();
    json_object_reader listener(top.take(keys::listener), keys::listener);
    read_point(listener.take(keys::minimum), listener.path_of(keys::minimum), room.listener.minimum);
    read_point(listener.take(keys::maximum), listener.path_of(keys::maximum), room.listener.maximum);
    listener.finish();
    read_table(top.take(keys::independent), keys::independent, room.independent_count,
               std::span<independent_driver>(room.independent), read_independent_entry,
               clear_driver<independent_driver>);
    read_table(top.take(keys::dependent), keys::dependent, room.dependent_count,
               std::span<dependent_driver>(room.dependent), read_dependent_entry, clear_driver<dependent_driver>);
    read_plain_fields<constraint_settings>(top.take(keys::constraints), keys::constraints, room.constraints,
                                           constraint_fields);
    // `data` began as a copy of the caller's configuration, so its seats must be emptied first;
    // otherwise a document without seats would leave the old ones in place.
    room.seats = listening_seats{};
    if (top.has(keys::seats)) {
        json_object_reader seats(top.take(keys::seats), keys::seats);
        room.seats.mode = read_word(seats.take(keys::seats_mode), seats.path_of(keys::seats_mode), seat_mode_words);
        const json_document& offsets = seats.take(keys::offsets);
        const std::string path = seats.path_of(keys::offsets);
        // An empty list is refused because having no seats is said by leaving the member out. The
        // upper limit must be tested before the loop, which uses the list's index on the offset
        // array; it also keeps the cast to a 32-bit count in range.
        if (!offsets.is_array() || offsets.empty() || offsets.size() > static_cast<std::size_t>(max_seats))
            throw json_field_error(path, "expected a list of 1 to " + std::to_string(max_seats) + " offsets");
        room.seats.count = static_cast<int32_t>(offsets.size());
        for (std::size_t k = 0; k < offsets.size(); ++k)
            read_point(offsets[k], path + "[" + std::to_string(k) + "]", room.seats.offset[k]);
        seats.finish();
    }
    read_plain_fields<run_settings>(top.take(keys::run), keys::run, data.settings, run_fields);
    using name_entry = char[name_bytes];
    // Each element of this span is a whole character array, one name. Arrays cannot be assigned,
    // so the clearing function fills an unlisted name with zero bytes where clear_driver assigns a
    // default.
    read_table(top.take(keys::names), keys::names, data.names.speaker_name_count,
               std::span<name_entry>(data.names.speaker_names), read_json_name,
               [](name_entry& entry) { std::fill(std::begin(entry), std::end(entry), '\0'); });
    top.finish();
}

// Takes the null test off the callers, for whom `problem` is optional.
void report(std::string* problem, std::string text) {
    if (problem != nullptr) *problem = std::move(text);
}

}  // namespace

std::string encode_configuration_json(const configuration_file_data& data) {
    return json_document_text(document_of(data));
}

load_result decode_configuration_json(const std::string& text, configuration_file_data& out, std::string* problem) {
    // Starts from the caller's data and not from defaults, so that what the document does not
    // carry, such as the levels, keeps its value. `out` is assigned only in the last step, and
    // each failure before it leaves `out` as it was.
    configuration_file_data read = out;
    try {
        // Two handlers follow because the JSON library's exceptions derive from std::exception and
        // not from std::runtime_error, so the first would not catch them.
        read_document(parse_json_document(text), read);
    } catch (const std::runtime_error& e) {
        report(problem, e.what());
        return load_result::incorrect_format;
    } catch (const json_document::exception& e) {
        // The readers test each value's type before they take it; this stands behind them, so
        // that no document can end the program.
        report(problem, e.what());
        return load_result::incorrect_format;
    }
    // The binary loader's checks are the one rule of what a configuration may hold; the
    // document is held to them as the bytes it stands for.
    configuration_file_data checked = read;
    std::string why;
    // The encoding is made for the verdict alone: `checked` is dropped afterwards, and `read` is
    // what the caller gets. The decoder's reason does not know the JSON spelling, so the field's
    // name is put in front when one is found: field f with "Listener limits lie outside the room
    // (z)" reads "f: Listener limits lie outside the room (z)".
    if (decode_configuration(encode_configuration(read), checked, &why) != load_result::ok) {
        const std::string field = refused_json_field(read);
        report(problem, field.empty() ? why : field + ": " + why);
        return load_result::incorrect_format;
    }
    out = read;
    return load_result::ok;
}

// The text is complete before the writer is called, so a failure while building it does not touch
// the target.
bool save_configuration_json(const std::string& path, const configuration_file_data& data, std::string* problem) {
    return write_file_atomically(path, encode_configuration_json(data), problem);
}

load_result load_configuration_json(const std::string& path, configuration_file_data& out, std::string* problem) {
    const file_read file = read_regular_file(path, configuration_json_read_cap);
    if (file.status == file_read_status::cannot_open) {
        // Copying the message may allocate and so change errno, which is why it is saved before
        // report() and put back after it.
        const int error = errno;  // the caller may report it
        report(problem, file.problem);
        errno = error;
        return load_result::cannot_open;
    }
    // Any other status that is not ok, such as for a path that is no regular file, counts as a
    // wrong format, as with the .roi loader.
    if (file.status != file_read_status::ok) {
        report(problem, file.problem);
        return load_result::incorrect_format;
    }
    // Tested before parsing: a text cut off at the cap would otherwise be reported as broken JSON
    // and not as too long.
    if (file.more_follows) {
        report(problem, "It holds more than " + std::to_string(configuration_json_read_cap) +
                            " bytes, more than any configuration needs");
        return load_result::incorrect_format;
    }
    return decode_configuration_json(file.bytes, out, problem);
}

}  // namespace tessaly
