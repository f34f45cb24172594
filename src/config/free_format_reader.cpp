/*
 * Splits a text into lines and reads numbers from it in list fashion, separated by blanks or
 * commas. A read takes as many values as its span holds, running on to further lines when one is
 * too short, and then drops what is left of its last line, so the next read or skip_line starts on
 * a fresh one. A failure is kept with its line and token, and the places of the values are kept
 * after a success. Lines and tokens are views, so the text has to outlive the reader.
 */
#include "config/free_format_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace tessaly {

namespace {

// Carriage returns count as blanks, so a file written with CR LF line ends reads the same.
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r'; }

// std::from_chars does not take a leading plus sign, which a hand-written data file may have.
std::string_view without_plus(std::string_view token) {
    // "+5" becomes "5", but "+-5" is left whole so that it is refused rather than read as -5.
    if (token.size() > 1 && token.front() == '+' && token[1] != '-') token.remove_prefix(1);
    return token;
}

template <typename T>
number_status parse_whole(std::string_view text, T& value) {
    text = without_plus(text);
    T read{};
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, read);
    // The whole token has to be used up, so "12abc" is not a number. This comes before the range
    // test, so a long run of digits with a letter behind it is not called out of range. `value` is
    // written only on success.
    if (end != last || text.empty()) return number_status::not_a_number;
    if (error == std::errc::result_out_of_range) return number_status::out_of_range;
    if (error != std::errc()) return number_status::not_a_number;
    value = read;
    return number_status::ok;
}

}  // namespace

number_status parse_real(std::string_view text, float& value) {
    // from_chars would take "nan", "inf" and "infinity"; a data value is never one of them.
    const std::string_view unsigned_text = text.empty() || (text[0] != '+' && text[0] != '-') ? text : text.substr(1);
    // Looks at the first character after one sign: "-.5" goes on, while "+-5" and "-inf" stop
    // here.
    if (unsigned_text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(unsigned_text[0])) || unsigned_text[0] == '.'))
        return number_status::not_a_number;
    float read = 0.0f;
    const number_status status = parse_whole(text, read);
    if (status != number_status::ok) return status;
    // A value too small for a normal float, such as 1e-40, is refused rather than kept with
    // reduced precision; a plain zero passes.
    if (read != 0.0f && std::fabs(read) < std::numeric_limits<float>::min()) return number_status::out_of_range;
    value = read;
    return number_status::ok;
}

number_status parse_integer(std::string_view text, int32_t& value) { return parse_whole(text, value); }

// A newline at the very end adds no empty line: "a\n" is one line, "a\n\n" is two.
free_format_reader::free_format_reader(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines_.push_back(text);
            break;
        }
        lines_.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

bool free_format_reader::skip_line() {
    if (next_line_ >= lines_.size()) {
        // At the end of the text `next_line_` equals the number of lines, so the failure names the
        // last line, counted from 1.
        failure_ = read_failure{true, {next_line_, {}}, number_status::ok};
        return false;
    }
    ++next_line_;
    return true;
}

// Takes the next token of the current read, opening lines as needed; false means that the text has
// run out. The open line stays in `current_` between calls, shortened by each token taken.
bool free_format_reader::next_token(value_place& token) {
    for (;;) {
        if (!in_line_) {
            if (next_line_ >= lines_.size()) return false;
            current_ = lines_[next_line_++];
            in_line_ = true;
        }
        std::size_t start = 0;
        while (start < current_.size() && is_separator(current_[start])) ++start;
        if (start == current_.size()) {
            in_line_ = false;  // too few values on this line: the read goes on with the next
            continue;
        }
        std::size_t end = start;
        while (end < current_.size() && !is_separator(current_[end])) ++end;
        token.line = next_line_;  // the line just opened, counted from 1
        token.text = current_.substr(start, end - start);
        current_.remove_prefix(end);
        return true;
    }
}

// Asking for two values on a line "1 2 3" discards the 3.
void free_format_reader::finish_read() {
    in_line_ = false;
    current_ = {};
}

// Values read before a failure have already been stored in the span, while the failing one and
// those after it keep what they had. The places are all or nothing: one for each value in order on
// success, none after a failure. An empty span succeeds without using up a line.
template <typename T>
bool free_format_reader::read_values(std::span<T> values) {
    places_.clear();
    bool ok = true;
    for (T& value : values) {
        value_place token;
        if (!next_token(token)) {
            failure_ = read_failure{true, {next_line_, {}}, number_status::ok};
            ok = false;
            break;
        }
        number_status status = number_status::ok;
        if constexpr (std::is_same_v<T, float>)
            status = parse_real(token.text, value);
        else
            status = parse_integer(token.text, value);
        if (status != number_status::ok) {
            failure_ = read_failure{false, token, status};
            ok = false;
            break;
        }
        places_.push_back(token);
    }
    finish_read();
    if (!ok) places_.clear();
    return ok;
}

bool free_format_reader::read_reals(std::span<float> values) { return read_values(values); }

bool free_format_reader::read_integers(std::span<int32_t> values) { return read_values(values); }

}  // namespace tessaly
