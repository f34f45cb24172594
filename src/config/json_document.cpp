/*
 * Turns JSON text into a json_document, writes one back as indented text, and reads single fields
 * with errors that name the field's path. During the parse a callback feeds each event to
 * doubled_key_finder, whose stack of open objects and arrays gives the path of a doubled key.
 * Writing recurses through put_value, which sets an object or array of plain values on one line
 * when it fits. A json_object_reader notes the members taken from one object, so finish belongs
 * after the last take. Floats and switches have a reader and a writer that agree on their form.
 */
#include "config/json_document.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <vector>

namespace tessaly {

namespace {

using parse_event = nlohmann::detail::parse_event_t;

// nlohmann keeps the last of two equal keys without a word; a hand-edited file that names a
// field twice is more likely a slip than a wish, so the parse records the first such key with
// its path and the caller refuses the document.
class doubled_key_finder {
public:
    // Follows the nesting by pushing at each start event and popping at each end event, so
    // open_.back() is the innermost open object or array. In {"a": [1, {"b": 1, "b": 2}]} the
    // second b is met with the array at two elements, which gives the path a[1].b.
    void on(parse_event event, const json_document& parsed) {
        switch (event) {
            case parse_event::object_start:
            case parse_event::array_start:
                // Counted before the push, because the new object or array is an element of the
                // one around it, not of itself.
                count_element();
                open_.push_back({event == parse_event::array_start, {}, {}, 0});
                break;
            case parse_event::key: {
                open_value& object = open_.back();
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second && first_.empty()) first_ = path();
                break;
            }
            case parse_event::value:
                count_element();
                break;
            case parse_event::object_end:
            case parse_event::array_end:
                open_.pop_back();
                break;
        }
    }
    const std::string& first() const { return first_; }

private:
    struct open_value {
        bool is_array;
        std::set<std::string> keys;
        std::string key;  // the member being read
        int elements;     // of an array, read so far
    };

    void count_element() {
        if (!open_.empty() && open_.back().is_array) ++open_.back().elements;
    }
    // Joins one step for each open level, outermost first. The element being read is already
    // counted, hence elements - 1 for an index from 0.
    std::string path() const {
        std::string p;
        for (const open_value& v : open_)
            p = v.is_array ? p + "[" + std::to_string(v.elements - 1) + "]" : json_member_path(p, v.key);
        return p;
    }

    std::vector<open_value> open_;
    std::string first_;
};

// nlohmann's text, less its "[json.exception...] " tag and the "last read" echo, which
// repeats raw bytes of the file (not necessarily text) into the message.
std::string parse_failure_text(const std::string& what) {
    std::string text = what.substr(what.find(']') == std::string::npos ? 0 : what.find(']') + 2);
    const std::size_t echo = text.find("; last read: ");
    if (echo != std::string::npos) {
        const std::size_t expected = text.find("; expected ", echo);
        text = text.substr(0, echo) + (expected == std::string::npos ? "" : text.substr(expected));
    }
    return "Not valid JSON: " + text;
}

// Wider than this, an object or array of plain values goes on lines of its own.
constexpr std::size_t one_line_width = 100;

std::string inline_text(const json_document& value) {
    if (!value.is_structured()) return value.dump();
    std::string text = value.is_object() ? "{" : "[";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) text += ", ";
        first = false;
        if (value.is_object()) text += json_document(it.key()).dump() + ": ";
        text += it->dump();
    }
    return text + (value.is_object() ? "}" : "]");
}

bool holds_only_plain_values(const json_document& value) {
    for (const json_document& item : value)
        if (item.is_structured()) return false;
    return true;
}

// Writes the value where the output stands, with no indentation before its first character; indent
// is that of the line it starts on and places the inner lines and the closing bracket.
void put_value(std::string& out, const json_document& value, std::size_t indent) {
    if (!value.is_structured() || value.empty() || holds_only_plain_values(value)) {
        const std::string text = inline_text(value);
        // At indent 4 a text of 96 characters still fits and one of 97 is split; a key in front is
        // not counted. A plain value cannot be split, so it is written at any width.
        if (indent + text.size() <= one_line_width || !value.is_structured()) {
            out += text;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (value.is_object()) out += json_document(it.key()).dump() + ": ";
        put_value(out, *it, indent + 2);
    }
    out += "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

constexpr const char* float_expected = "expected a number, or the bits of a float as {\"bits\": \"0x7fc00000\"}";

}  // namespace

json_document parse_json_document(const std::string& text) {
    doubled_key_finder doubled;
    json_document document;
    try {
        // The callback returns true so that the parser keeps every value; the last two arguments
        // turn exceptions on and let comments be ignored.
        document = json_document::parse(
            text,
            [&doubled](int, parse_event event, json_document& parsed) {
                doubled.on(event, parsed);
                return true;
            },
            true, true);
    } catch (const json_document::exception& e) {
        throw std::runtime_error(parse_failure_text(e.what()));
    }
    // Checked after the parse, so a syntax error anywhere in the text is reported before a doubled
    // key.
    if (!doubled.first().empty()) throw json_field_error(doubled.first(), "given twice");
    return document;
}

std::string json_document_text(const json_document& document) {
    std::string out;
    put_value(out, document, 0);
    return out + "\n";
}

std::string json_member_path(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

// Keeps a reference, not a copy, so the document must outlive the reader. The type check here lets
// the other methods look up members without testing again.
json_object_reader::json_object_reader(const json_document& value, std::string path)
    : value_(value), path_(std::move(path)) {
    if (!value_.is_object()) throw json_field_error(path_.empty() ? "The document" : path_, "expected an object");
}

// Does not mark the member as taken: an optional member that is present must still be taken, or
// finish refuses it.
bool json_object_reader::has(const char* key) const { return value_.contains(key); }

const json_document& json_object_reader::take(const char* key) {
    const auto it = value_.find(key);
    if (it == value_.end()) throw json_field_error(path_of(key), "missing");
    taken_[key] = true;
    return *it;
}

void json_object_reader::finish() const {
    for (auto it = value_.begin(); it != value_.end(); ++it)
        if (taken_.count(it.key()) == 0) throw json_field_error(path_of(it.key().c_str()), "no such field");
}

float read_json_float(const json_document& value, const std::string& path) {
    if (value.is_number()) return value.get<float>();
    if (!value.is_object()) throw json_field_error(path, float_expected);
    json_object_reader object(value, path);
    const json_document& bits = object.take("bits");
    object.finish();
    // A bits member that is not a string becomes an empty text, which the length test refuses.
    // That test comes first, so the characters looked at after it exist.
    const std::string text = bits.is_string() ? bits.get<std::string>() : std::string();
    const bool well_formed = text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                             std::all_of(text.begin() + 2, text.end(), is_hex_digit);
    if (!well_formed) throw json_field_error(object.path_of("bits"), "expected \"0x\" and eight hexadecimal digits");
    uint32_t pattern = 0;
    // Eight hexadecimal digits fit 32 bits exactly, so the result needs no check; "0x80000000"
    // gives -0.
    std::from_chars(text.data() + 2, text.data() + text.size(), pattern, 16);
    return std::bit_cast<float>(pattern);
}

json_document json_float(float value) {
    // A number cannot say NaN or infinity, and -0 would read back as +0 from many writers'
    // "-0.0"; their exact bits are kept instead.
    if (std::isfinite(value) && !(value == 0.0f && std::signbit(value))) return json_document(value);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", std::bit_cast<uint32_t>(value));
    return json_document{{"bits", text}};
}

int32_t read_json_int32(const json_document& value, const std::string& path) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // The parser holds a number without a minus sign as unsigned, and is_number_integer is true of
    // both kinds. So 3000000000 fails here and is kept out of the signed branch, which serves
    // negative numbers and values built from signed integers.
    if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(highest))
        return static_cast<int32_t>(value.get<uint64_t>());
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const int64_t n = value.get<int64_t>();
        if (n >= lowest && n <= highest) return static_cast<int32_t>(n);
    }
    throw json_field_error(path, "expected a whole number from -2147483648 to 2147483647");
}

int32_t read_json_switch(const json_document& value, const std::string& path) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    // Keeps a number such as 2 as it is, so what json_switch writes for a value other than 0 and 1
    // reads back unchanged.
    if (value.is_number_integer()) return read_json_int32(value, path);
    throw json_field_error(path, "expected true or false");
}

json_document json_switch(int32_t value) {
    if (value == 0 || value == 1) return json_document(value == 1);
    return json_document(value);
}

}  // namespace tessaly
