/*
 * Turns settings text into typed values and back, driven by one table of known keys. Decoding cuts
 * the text into lines, lets each usable line set its value, and keeps every line, used or not.
 * Encoding walks the kept lines, puts the current value wherever a known key stands, then appends
 * missing keys. The kept lines therefore have to travel with the settings from read to write, or
 * comments and unknown keys are lost.
 */
#include "display/settings_file.h"

#include <array>
#include <cerrno>

#include "config/atomic_file.h"
#include "config/file_reader.h"
#include "platform/control_text.h"

namespace tessaly {
namespace {

// A switch (0 or 1) or a whole number within its range.
struct known_key {
    std::string_view key;
    // Each row sets exactly one of flag and number and leaves the other null; value_text and
    // take_line choose by flag and then use number unchecked.
    bool program_settings::*flag;
    int32_t program_settings::*number;
    // Both bounds are inclusive and are applied to numbers only; a switch is compared with "0" and
    // "1" directly.
    int32_t lowest;
    int32_t highest;
    // Added to a file that does not hold it even at its default. A setting newer than the
    // file's first version is not: a file written before it existed stays as it was until
    // the setting is changed.
    bool written_at_default;
};

// The order of the rows is the order in which missing keys are appended to a file.
constexpr std::array<known_key, 4> known_keys{{
    {"log_frequency", &program_settings::log_frequency, nullptr, 0, 1, true},
    {"classic_views", &program_settings::classic_views, nullptr, 0, 1, true},
    {"searches_in_parallel", nullptr, &program_settings::searches_in_parallel, 1, max_searches_in_parallel, false},
    {"print_sensitivity", &program_settings::print_sensitivity, nullptr, 0, 1, false},
}};

// A whole number in decimal digits, without sign or blanks, within [lowest, highest].
bool read_whole_number(std::string_view text, int32_t lowest, int32_t highest, int32_t& out) {
    // Nine digits reach at most 999999999, which fits int32_t, so the sum below cannot overflow.
    // Leading zeros count too: "0000000001" is refused for its length.
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > highest) return false;
    // Written only on success, so a refused value leaves the setting at its default or at what an
    // earlier line gave it.
    out = value;
    return true;
}

std::string value_text(const known_key& k, const program_settings& settings) {
    if (k.flag != nullptr) return settings.*(k.flag) ? "1" : "0";
    return std::to_string(settings.*(k.number));
}

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// Returns a view into the same characters, so the result lives only as long as the text behind it.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

const known_key* find_key(std::string_view key) {
    for (const known_key& k : known_keys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

// The key of a key=value line, or empty for any other line.
std::string_view key_of(std::string_view line) {
    // The first '=' divides the line, so a value may itself contain one.
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, equals));
}

bool is_comment_or_empty(std::string_view line) {
    const std::string_view t = trimmed(line);
    return t.empty() || t.front() == '#' || t.front() == ';';
}

// Empty when the line is usable; else why it is ignored.
std::string take_line(std::string_view line, program_settings& s) {
    // Comes before the comment test, so a comment that is not UTF-8 is reported as well.
    if (!is_valid_utf8(line) || line.find('\0') != std::string_view::npos) return "it is not UTF-8 text";
    if (is_comment_or_empty(line)) return {};
    const std::string_view key = key_of(line);
    // A line such as "=5" ends here too, since its key is empty.
    if (key.empty()) return "it is not key=value";
    const known_key* k = find_key(key);
    if (k == nullptr) return {};  // a setting of another version: kept, not used
    const std::string_view value = trimmed(line.substr(line.find('=') + 1));
    if (k->flag != nullptr) {
        if (value != "0" && value != "1") return std::string(key) + " must be 0 or 1";
        s.*(k->flag) = value == "1";
        return {};
    }
    if (!read_whole_number(value, k->lowest, k->highest, s.*(k->number)))
        return std::string(key) + " must be a whole number from " + std::to_string(k->lowest) + " to " +
               std::to_string(k->highest);
    return {};
}

}  // namespace

settings_text decode_settings(std::string_view text) {
    settings_text out;
    // The mark would otherwise become part of the first key, which would then match nothing. It is
    // not among the kept lines, so a rewritten file has none.
    if (text.starts_with(utf8_byte_order_mark)) text.remove_prefix(utf8_byte_order_mark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with CR LF line ends are read alike; encode_settings writes LF alone.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Comments and empty lines count as well, so a reported number is the line's place in the
        // file.
        ++number;
        const std::string why = take_line(line, out.settings);
        if (!why.empty()) out.bad_lines.push_back("line " + std::to_string(number) + ": " + why);
        // Ignored lines are kept too: a known key with a bad value keeps its place and gets the
        // current value at the next write.
        out.settings.lines.emplace_back(line);
    }
    return out;
}

std::string encode_settings(const program_settings& settings) {
    std::string text;
    std::array<bool, known_keys.size()> written{};
    const auto put = [&text, &settings](const known_key& k) {
        text += std::string(k.key) + "=" + value_text(k, settings) + "\n";
    };
    for (const std::string& line : settings.lines) {
        if (!is_valid_utf8(line) || line.find('\0') != std::string::npos) continue;
        const std::string_view key = key_of(line);
        const known_key* k = is_comment_or_empty(line) ? nullptr : find_key(key);
        if (k == nullptr) {
            text += line + "\n";
            continue;
        }
        // A key that stands on several lines gets the same value on each: after "log_frequency=0"
        // and "log_frequency=1", both are written as 1.
        put(*k);
        // find_key returns a pointer into known_keys, so the difference is the row's index.
        written[static_cast<std::size_t>(k - known_keys.data())] = true;
    }
    for (std::size_t i = 0; i < known_keys.size(); ++i) {
        const known_key& k = known_keys[i];
        if (written[i]) continue;
        if (!k.written_at_default && value_text(k, settings) == value_text(k, program_settings{})) continue;
        put(k);
    }
    return text;
}

settings_read read_settings_file(const std::string& path) {
    settings_read out;
    const file_read file = read_regular_file(path, settings_read_cap);
    if (file.status == file_read_status::cannot_open && errno == ENOENT) return out;
    if (file.status != file_read_status::ok) {
        out.problem = file.problem + " The settings keep their defaults.";
        return out;
    }
    // `text` only points into file.bytes; decode_settings copies the lines it keeps, so the result
    // does not depend on `file`.
    std::string_view text = file.bytes;
    // A line cut by the cap is not used: it would be read as a different setting.
    if (file.more_follows) text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1);
    settings_text decoded = decode_settings(text);
    out.settings = std::move(decoded.settings);
    std::string why;
    if (file.more_follows) why = "it holds more than " + std::to_string(settings_read_cap) + " bytes; the rest";
    for (const std::string& bad : decoded.bad_lines) why += (why.empty() ? "" : "; ") + bad;
    if (!why.empty()) out.problem = path + ": " + why + ". Those lines were ignored.";
    return out;
}

bool write_settings_file(const std::string& path, const program_settings& settings, std::string* problem) {
    return write_file_atomically(path, encode_settings(settings), problem);
}

}  // namespace tessaly
