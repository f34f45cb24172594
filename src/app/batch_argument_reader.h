// Reading tessaly-batch's arguments one by one: an option's value, a whole number in its
// range, a file name's suffix. Shared by the run options and the print options, which are
// parsed in files of their own.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

// True only when the whole text is one decimal number that fits in a long. strtol stops at the
// first character it cannot use, so "12x" leaves end on the x and fails. Empty text is refused
// first because end would already sit on the terminator and look like success. errno is cleared
// since strtol sets it on overflow but does not reset it.
inline bool read_integer(const std::string& text, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

inline bool ends_with_ignoring_case(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])));
        if (c != tail[i]) return false;
    }
    return true;
}

class argument_reader {
public:
    argument_reader(const std::vector<std::string>& a, std::string& error) : a_(a), error_(error) {}

    bool done() const { return i_ >= a_.size(); }
    const std::string& next() { return a_[i_++]; }
    // Where the reader stands, and the arguments between two of its positions: what one
    // option took from the command line.
    std::size_t position() const { return i_; }
    std::string taken(std::size_t from, std::size_t to) const {
        std::string text;
        for (std::size_t j = from; j < to && j < a_.size(); ++j) text += (text.empty() ? "" : " ") + a_[j];
        return text;
    }

    bool value_of(const std::string& option, std::string& value) {
        if (done()) {
            error_ = option + " needs a value";
            return false;
        }
        value = next();
        return true;
    }

    // A file or folder name: an empty one names nothing, and would quietly mean "none".
    bool path_of(const std::string& option, std::string& value, const char* what = "a file name") {
        if (!value_of(option, value)) return false;
        if (!value.empty()) return true;
        error_ = option + " needs " + what;
        return false;
    }

    bool integer_in(const std::string& option, long lo, long hi, std::optional<int32_t>& out) {
        std::string text;
        if (!value_of(option, text)) return false;
        long v = 0;
        if (!read_integer(text, v)) {
            error_ = option + " needs a whole number, not \"" + text + "\"";
            return false;
        }
        if (v < lo || v > hi) {
            error_ = option + " " + text + " is outside its range " + std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }

private:
    const std::vector<std::string>& a_;
    std::string& error_;
    std::size_t i_ = 0;
};

}  // namespace tessaly
