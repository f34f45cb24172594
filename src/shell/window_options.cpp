/*
 * Parses the arguments into a local window_options and hands it over only when every argument has
 * been accepted, so a refused command line leaves the caller's options untouched. Both spellings
 * of the option end in take_folder, which turns down an empty name.
 */
#include "shell/window_options.h"

#include <string_view>

namespace tessaly {
namespace {

constexpr std::string_view data_dir_option = "--data-dir";

bool take_folder(std::string_view value, window_options& options, std::string& error) {
    if (value.empty()) {
        error = "--data-dir needs the name of a directory";
        return false;
    }
    options.data_dir = value;
    return true;
}

}  // namespace

bool parse_window_options(int argc, const char* const* argv, window_options& options, std::string& error) {
    window_options parsed;
    bool data_dir_seen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The '=' test keeps a longer word such as --data-directory from passing as the option,
        // and the size test before it keeps the index in range.
        const bool joined = argument.starts_with(data_dir_option) && argument.size() > data_dir_option.size() &&
                            argument[data_dir_option.size()] == '=';
        if (argument != data_dir_option && !joined) {
            error = argument.starts_with("-") ? "unknown option " + std::string(argument)
                                              : "unexpected argument " + std::string(argument) +
                                                    ": configurations are loaded from the File menu";
            return false;
        }
        if (data_dir_seen) {
            error = "--data-dir given twice";
            return false;
        }
        data_dir_seen = true;
        // Stays empty for a trailing --data-dir and for --data-dir= with nothing after it.
        std::string_view folder;
        if (joined)
            folder = argument.substr(data_dir_option.size() + 1);
        else if (i + 1 < argc)
            folder = argv[++i];
        if (!take_folder(folder, parsed, error)) return false;
    }
    options = parsed;
    return true;
}

}  // namespace tessaly
