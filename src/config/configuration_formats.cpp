/*
 * Picks between the JSON and the .roi functions by the ending of the path alone; the file's
 * content plays no part. Load and save ask the same test, so a path is read back in the form it
 * was written in.
 */
#include "config/configuration_formats.h"

#include <algorithm>
#include <cctype>

#include "config/configuration_json.h"

namespace tessaly {

bool is_json_configuration_path(const std::string& path) {
    constexpr std::string_view extension = ".json";
    if (path.size() < extension.size()) return false;
    // Only the path's side is lowered, the extension being lower case already: "A.JSON" matches.
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

load_result load_configuration_any(const std::string& path, configuration_file_data& out, std::string* problem) {
    return is_json_configuration_path(path) ? load_configuration_json(path, out, problem)
                                            : load_configuration_file(path, out, problem);
}

bool save_configuration_any(const std::string& path, const configuration_file_data& data, std::string* problem) {
    return is_json_configuration_path(path) ? save_configuration_json(path, data, problem)
                                            : save_configuration_file(path, data, problem);
}

}  // namespace tessaly
