// Build-time generator of the shipped preference files: reads the readable defaults of
// resources/preferences/ and writes colors.ini and names.ini into the run directory.
//   make_preferences COLOURS.txt NAMES.txt OUTPUT_DIRECTORY
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "display/preference_files.h"

namespace {

using namespace tessaly;

// Names the input line being parsed, so that an error message can point at it. for_each_setting
// owns the one instance and advances it; the readers see it by const reference.
struct line_source {
    std::string path;
    // Zero until the first line is read, then counted from 1; blank and comment lines count too,
    // so the number matches a text editor's.
    int line_number = 0;
};

// Ends the program with exit code 1. Being [[noreturn]], it lets the readers go on after a failed
// test as if the value were good, with no error result to pass back.
[[noreturn]] void fail(const line_source& src, const std::string& why) {
    std::cerr << src.path << ":" << src.line_number << ": " << why << "\n";
    std::exit(1);
}

colour read_colour(std::istringstream& in, const line_source& src) {
    int r = -1, g = -1, b = -1;
    // The tests run left to right, so the range checks see only numbers that were really read.
    // "255 0 300" reads well but stops on the blue value.
    if (!(in >> r >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
        fail(src, "a colour needs red, green and blue from 0 to 255");
    }
    return rgb(r, g, b);
}

// Expects five plain integers, then eight byte fields, then the face name, which must come last
// because it takes the rest of the line.
font_description read_font(std::istringstream& in, const line_source& src) {
    font_description f;
    int bytes[8];
    if (!(in >> f.height >> f.width >> f.escapement >> f.orientation >> f.weight)) {
        fail(src, "a font needs height, width, escapement, orientation and weight");
    }
    for (int& b : bytes) {
        // The range test comes before the casts to uint8_t below; without it 256 would silently
        // become 0.
        if (!(in >> b) || b < 0 || b > 255) fail(src, "a font needs eight byte fields");
    }
    f.italic = static_cast<uint8_t>(bytes[0]);
    f.underline = static_cast<uint8_t>(bytes[1]);
    f.strike_out = static_cast<uint8_t>(bytes[2]);
    f.char_set = static_cast<uint8_t>(bytes[3]);
    f.out_precision = static_cast<uint8_t>(bytes[4]);
    f.clip_precision = static_cast<uint8_t>(bytes[5]);
    f.quality = static_cast<uint8_t>(bytes[6]);
    f.pitch_and_family = static_cast<uint8_t>(bytes[7]);
    // Skips the blanks before the name but keeps those inside it, so a face name of several words
    // needs no quotes. Text after it on the line would become part of the name.
    std::getline(in >> std::ws, f.face_name);
    // The length must stay below face_name_bytes, which leaves one byte for a terminating zero.
    if (f.face_name.size() >= face_name_bytes) fail(src, "face name longer than 31 characters");
    return f;
}

int32_t read_int(std::istringstream& in, const line_source& src) {
    int32_t v = 0;
    // Also fails on a number that does not fit 32 bits. Reading stops at the first character that
    // is not part of the number, so "12abc" gives 12.
    if (!(in >> v)) fail(src, "a whole number was expected");
    return v;
}

// Calls `handle(key, rest-of-line stream, source)` for every line that is not blank or a
// comment.
template <typename Handler>
void for_each_setting(const std::string& path, Handler handle) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << path << ": cannot be opened\n";
        std::exit(1);
    }
    line_source src{path, 0};
    std::string line;
    while (std::getline(file, line)) {
        ++src.line_number;
        std::istringstream in(line);
        std::string key;
        // A successful read means the key has at least one character, so key[0] exists. Only a
        // line whose first word starts with # is a comment.
        if (!(in >> key) || key[0] == '#') continue;
        handle(key, in, src);
    }
}

// A setting missing from the file keeps the value colour_file_contents starts with, and one given
// twice takes the later line. An unknown key ends the program, so a misspelt setting cannot pass
// unnoticed.
colour_file_contents read_colour_defaults(const std::string& path) {
    colour_file_contents c;
    for_each_setting(path, [&](const std::string& key, std::istringstream& in, const line_source& src) {
        if (key == "background")
            c.colours.background = read_colour(in, src);
        else if (key == "worst")
            c.colours.worst = read_colour(in, src);
        else if (key == "best")
            c.colours.best = read_colour(in, src);
        else if (key == "current")
            c.colours.current = read_colour(in, src);
        else if (key == "text")
            c.colours.text = read_colour(in, src);
        else if (key == "logo")
            c.colours.logo = read_colour(in, src);
        else if (key == "grid")
            c.colours.grid = read_colour(in, src);
        else if (key == "screen_font") {
            c.screen_font = read_font(in, src);
            // The record is encoded from the font just read, so the two describe the same font;
            // change them together.
            c.screen_font_record = encode_logical_font(c.screen_font);
        } else if (key == "printer_font")
            c.printer_font_record = encode_logical_font(read_font(in, src));
        else if (key == "more_wallpaper")
            c.flags.more_wallpaper = read_int(in, src);
        else if (key == "frequency_grid")
            c.flags.frequency_grid = read_int(in, src);
        else if (key == "metric_units")
            c.flags.metric_units = read_int(in, src);
        else
            fail(src, "unknown setting " + key);
    });
    return c;
}

// Settings replace earlier values, but each name line appends one entry, so the order of the name
// lines fixes the index of every name.
names_file_contents read_name_defaults(const std::string& path) {
    names_file_contents n;
    for_each_setting(path, [&](const std::string& key, std::istringstream& in, const line_source& src) {
        if (key == "reserved_word")
            n.reserved_word = read_int(in, src);
        else if (key == "font_scale") {
            if (!(in >> n.print.font_scale)) fail(src, "a real was expected");
        } else if (key == "font_size_choice")
            n.print.font_size_choice = read_int(in, src);
        else if (key == "print_flags") {
            // Takes as many integers from the one line as print_flags has elements; a shorter line
            // fails in read_int.
            for (int32_t& flag : n.print.print_flags) flag = read_int(in, src);
        } else if (key == "print_colour_scheme")
            n.print.print_colour_scheme = read_int(in, src);
        else if (key == "only_best")
            n.print.only_best = read_int(in, src);
        else if (key == "name") {
            std::string name;
            std::getline(in >> std::ws, name);
            // Counts bytes, not letters: a letter outside ASCII takes two or more in UTF-8.
            if (name.size() >= name_bytes) fail(src, "a name has at most 24 characters");
            // Must precede the store, since the current count is the index written to: with n
            // names held, the new one goes to index n and the count becomes n + 1.
            if (n.names.speaker_name_count >= max_names) fail(src, "more than 100 names");
            set_speaker_name(n.names, n.names.speaker_name_count, name.c_str());
            ++n.names.speaker_name_count;
        } else
            fail(src, "unknown setting " + key);
    });
    // Can be checked only after the whole file is read, so the message carries no line number.
    if (n.names.speaker_name_count < reserved_names) {
        std::cerr << path << ": the nine reserved names are needed\n";
        std::exit(1);
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_preferences COLOURS.txt NAMES.txt OUTPUT_DIRECTORY\n";
        return 2;
    }
    const std::string out_dir = std::string(argv[3]) + "/";
    // Both inputs are parsed before either output is written, so a mistake in one of them ends the
    // program with no output file touched.
    const colour_file_contents colours = read_colour_defaults(argv[1]);
    const names_file_contents names = read_name_defaults(argv[2]);
    if (!write_colour_file(out_dir + colours_file_name, colours)) {
        std::cerr << out_dir << colours_file_name << ": cannot be written\n";
        return 1;
    }
    if (!write_names_file(out_dir + names_file_name, names)) {
        std::cerr << out_dir << names_file_name << ": cannot be written\n";
        return 1;
    }
    return 0;
}
