// The window's command line. It takes one option, --data-dir DIR (or --data-dir=DIR), the
// folder that alone holds the data files; anything else is refused, so that a mistyped
// option is told rather than passed over.
#pragma once

#include <string>

namespace tessaly {

struct window_options {
    std::string data_dir;  // empty when not given
};

// The arguments after the program's name (--help and --version are answered before). false,
// with `error` a sentence naming the argument that could not be used, as typed: the caller
// makes it safe for a terminal.
bool parse_window_options(int argc, const char* const* argv, window_options& options, std::string& error);

}  // namespace tessaly
