/*
 * Maps the two preference files to structs and back. Encoding puts the fields into a byte string
 * in file order, and decoding reads them in that same order into a local struct, checks it, and
 * only then hands it over. Both file readers share one helper that fetches the bytes and runs the
 * decoder on them; both file writers encode the whole content before the atomic writer gets it. A
 * change to a layout has to be made in the encoder, the decoder and the size constant together.
 */
#include "display/preference_files.h"

#include "config/atomic_file.h"
#include "config/byte_io.h"
#include "config/file_reader.h"
#include "display/font_set.h"

namespace tessaly {
namespace {

void report(std::string* problem, std::string text) {
    if (problem != nullptr) *problem = std::move(text);
}

// The file's own problem when it could not be read, else the layout's.
template <typename Decode>
bool read_and_decode(const std::string& path, std::size_t cap, std::string* problem, Decode decode) {
    const file_read file = read_regular_file(path, cap);
    if (file.status != file_read_status::ok) {
        // This text is passed on as it is, while a decoder's sentence gets the path put in front
        // below.
        report(problem, file.problem);
        return false;
    }
    // Decoders always get a place for their reason, even when the caller passed no `problem`;
    // report drops it then.
    std::string why;
    if (decode(file.bytes, why)) return true;
    report(problem, path + ": " + why);
    return false;
}

}  // namespace

// The layout adds up to colours_file_size: seven colours of 4 bytes, two font records of 60 and
// three flags of 4 make 28 + 120 + 12 = 160. The order of colours and flags is the file's own; the
// flags, for one, are declared in a different order in preference_flags.
std::string encode_colour_file(const colour_file_contents& c) {
    byte_writer w;
    w.put_int32(static_cast<int32_t>(c.colours.background));
    w.put_int32(static_cast<int32_t>(c.colours.worst));
    w.put_int32(static_cast<int32_t>(c.colours.best));
    w.put_int32(static_cast<int32_t>(c.colours.current));
    w.put_int32(static_cast<int32_t>(c.colours.text));
    w.put_int32(static_cast<int32_t>(c.colours.logo));
    w.put_int32(static_cast<int32_t>(c.colours.grid));
    // The raw record is decoded again to see whether it still describes the current font.
    // pick_screen_font replaces only screen_font, so after a new choice the two differ and a fresh
    // record is written.
    if (same_font(decode_logical_font(c.screen_font_record), c.screen_font)) {
        w.put_bytes(c.screen_font_record.data(), c.screen_font_record.size());
    } else {
        write_logical_font(w, c.screen_font);
    }
    w.put_bytes(c.printer_font_record.data(), c.printer_font_record.size());
    w.put_int32(c.flags.more_wallpaper);
    w.put_int32(c.flags.frequency_grid);
    w.put_int32(c.flags.metric_units);
    return w.bytes();
}

bool decode_colour_file(std::string_view bytes, colour_file_contents& out, std::string* problem) {
    byte_reader r(bytes);
    // Filled apart from `out`, which is assigned only after the last check has passed.
    colour_file_contents c;
    c.colours.background = static_cast<colour>(r.get_int32());
    c.colours.worst = static_cast<colour>(r.get_int32());
    c.colours.best = static_cast<colour>(r.get_int32());
    c.colours.current = static_cast<colour>(r.get_int32());
    c.colours.text = static_cast<colour>(r.get_int32());
    c.colours.logo = static_cast<colour>(r.get_int32());
    c.colours.grid = static_cast<colour>(r.get_int32());
    r.get_bytes(c.screen_font_record.data(), c.screen_font_record.size());
    // Record and description are both kept: encode_colour_file compares them to decide which one
    // to write.
    c.screen_font = decode_logical_font(c.screen_font_record);
    r.get_bytes(c.printer_font_record.data(), c.printer_font_record.size());
    c.flags.more_wallpaper = r.get_int32();
    c.flags.frequency_grid = r.get_int32();
    c.flags.metric_units = r.get_int32();
    // Asked once, after the last field, and before any value read is judged or handed over.
    if (r.ran_out()) {
        report(problem, "it holds " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                            std::to_string(colours_file_size) + " of its layout");
        return false;
    }
    // No font the program builds is taller; the views' size ratios stay within 32 bits.
    if (c.screen_font.height < -max_font_height || c.screen_font.height > max_font_height) {
        report(problem, "the screen font height " + std::to_string(c.screen_font.height) + " is outside " +
                            std::to_string(-max_font_height) + " to " + std::to_string(max_font_height));
        return false;
    }
    out = c;
    return true;
}

std::string encode_names_file(const names_file_contents& n) {
    byte_writer w;
    w.put_int32(n.reserved_word);
    w.put_float(n.print.font_scale);
    w.put_int32(n.print.font_size_choice);
    for (int32_t flag : n.print.print_flags) w.put_int32(flag);
    w.put_int32(n.print.print_colour_scheme);
    w.put_int32(n.print.only_best);
    w.put_int32(n.names.speaker_name_count);
    // Each entry is written at its full width, whether in use or not, so what follows the table
    // stays at a fixed place.
    for (const auto& entry : n.names.speaker_names) w.put_bytes(entry, name_bytes);
    w.put_bytes(n.reserved_block.data(), n.reserved_block.size());
    return w.bytes();
}

bool decode_names_file(std::string_view bytes, names_file_contents& out, std::string* problem) {
    byte_reader r(bytes);
    names_file_contents n;
    n.reserved_word = r.get_int32();
    n.print.font_scale = r.get_float();
    n.print.font_size_choice = r.get_int32();
    // Must run over the flags in the same order as the loop in encode_names_file.
    for (int32_t& flag : n.print.print_flags) flag = r.get_int32();
    n.print.print_colour_scheme = r.get_int32();
    n.print.only_best = r.get_int32();
    n.names.speaker_name_count = r.get_int32();
    for (auto& entry : n.names.speaker_names) r.get_bytes(entry, name_bytes);
    r.get_bytes(n.reserved_block.data(), n.reserved_block.size());
    if (r.ran_out()) {
        report(problem, "it holds " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                            std::to_string(names_file_size) + " of its layout");
        return false;
    }
    // The list is shown and searched as C texts: a count or a name that would run past the
    // table is refused rather than trusted.
    if (n.names.speaker_name_count < 0 || n.names.speaker_name_count > max_names) {
        report(problem, "the name count " + std::to_string(n.names.speaker_name_count) + " is outside 0 to " +
                            std::to_string(max_names));
        return false;
    }
    // Relies on the count check above to stay inside the table. Only names in use are looked at;
    // entries from the count onwards may hold anything and are still kept.
    for (int i = 0; i < n.names.speaker_name_count; ++i) {
        if (!name_terminated(n.names.speaker_names[i])) {
            // The number counts from 0, so the first name is reported as name 0.
            report(problem, "name " + std::to_string(i) + " has no terminating zero");
            return false;
        }
    }
    out = n;
    return true;
}

bool read_colour_file(const std::string& path, colour_file_contents& out, std::string* problem) {
    // `out` is captured by reference, but the decoder assigns it only on success, so a failure to
    // read or to decode leaves the caller's contents alone.
    return read_and_decode(path, colours_read_cap, problem, [&out](std::string_view bytes, std::string& why) {
        return decode_colour_file(bytes, out, &why);
    });
}

bool write_colour_file(const std::string& path, const colour_file_contents& c, std::string* problem) {
    return write_file_atomically(path, encode_colour_file(c), problem);
}

bool read_names_file(const std::string& path, names_file_contents& out, std::string* problem) {
    return read_and_decode(path, names_read_cap, problem, [&out](std::string_view bytes, std::string& why) {
        return decode_names_file(bytes, out, &why);
    });
}

bool write_names_file(const std::string& path, const names_file_contents& n, std::string* problem) {
    return write_file_atomically(path, encode_names_file(n), problem);
}

}  // namespace tessaly
