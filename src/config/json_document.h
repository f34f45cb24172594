// The JSON documents of the readable configuration file, for the files of config/ only: the
// document type, its text in and out, and reading fields under the path that names them.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tessaly {

// Numbers are held as single-precision floats, the engine's own type: the parser reads a
// decimal straight into the nearest float (no detour through a double, which could round
// twice), and the writer gives the shortest decimal that reads back to the same float. Keys
// keep the order they were written in.
using json_document =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// A field of the document that cannot be used: `what()` is "<path>: <why>".
class json_field_error : public std::runtime_error {
public:
    json_field_error(const std::string& path, const std::string& why) : std::runtime_error(path + ": " + why) {}
};

// Reads a document; comments are allowed, a key given twice in one object is not. Throws
// json_field_error (for the doubled key) or a plain runtime_error whose text says where the
// text stops being JSON.
json_document parse_json_document(const std::string& text);

// Two-space indented, with an object or array of plain values alone (a point, a list of
// flags) kept on one line.
std::string json_document_text(const json_document& document);

// "<parent>.<key>", or the key alone at the top.
std::string json_member_path(const std::string& parent, const std::string& key);

// The members of one object, each taken once; `finish` refuses a member nobody took, so that
// a misspelt key is reported rather than silently left at its default.
class json_object_reader {
public:
    json_object_reader(const json_document& value, std::string path);

    bool has(const char* key) const;
    // The member, or json_field_error "<path>.<key>: missing".
    const json_document& take(const char* key);
    std::string path_of(const char* key) const { return json_member_path(path_, key); }
    const std::string& path() const { return path_; }
    void finish() const;

private:
    const json_document& value_;
    std::string path_;
    std::map<std::string, bool> taken_;
};

// A float: a number, or its bit pattern as {"bits": "0x7fc00000"} (how a NaN, an infinity or
// -0 is written, and any float may be).
float read_json_float(const json_document& value, const std::string& path);
json_document json_float(float value);

// A whole number of 32 bits.
int32_t read_json_int32(const json_document& value, const std::string& path);

// A switch: true or false for 1 and 0, any other value as the number it is.
int32_t read_json_switch(const json_document& value, const std::string& path);
json_document json_switch(int32_t value);

}  // namespace tessaly
