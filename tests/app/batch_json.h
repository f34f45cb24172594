// A small JSON reader for the tests of tessaly-batch: enough for the objects it prints.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tessaly {

struct json;
using json_array = std::vector<json>;
using json_object = std::map<std::string, json>;
struct json {
    std::variant<std::nullptr_t, double, std::string, json_array, json_object, bool> v;
    double number() const { return std::get<double>(v); }
    const std::string& text() const { return std::get<std::string>(v); }
    const json_array& array() const { return std::get<json_array>(v); }
    bool boolean() const { return std::get<bool>(v); }
    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v); }
    const json& operator[](const std::string& key) const { return std::get<json_object>(v).at(key); }
    bool has(const std::string& key) const { return std::get<json_object>(v).count(key) == 1; }
};

// One JSON value, read strictly: escapes decoded (\uXXXX to UTF-8), and a raw control
// character, an unknown escape, a lone surrogate or a number outside JSON's grammar throws.
// A test fails when anything but blanks follows it.
json parse_json(const std::string& text);

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::string& text);

// The strings of a JSON array of strings, in order.
inline std::vector<std::string> texts_of(const json& array) {
    std::vector<std::string> texts;
    for (const json& item : array.array()) texts.push_back(item.text());
    return texts;
}

}  // namespace tessaly
