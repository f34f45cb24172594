/*
 * Scans the command line for the first option that only asks for a text, prints that text and
 * turns the outcome of the write into an exit status.
 */
#include "app/program_text.h"

#include <string_view>

#include "tessaly_version.h"

namespace tessaly {

std::string version_text(const std::string& program) { return program + " " + program_version + "\n"; }

std::optional<int> answer_information_option(int argc, const char* const* argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string text;
        if (argument == "--version") text = version_text("tessaly");
        if (argument == "--help" || argument == "-h") text = window_usage();
        if (text.empty()) continue;
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // Buffered output may fail only at the flush, so both results must be good for status 0.
        return std::fflush(out) == 0 && written ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace tessaly
