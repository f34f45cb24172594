#include "config/free_format_reader.h"

#include <charconv>

namespace tessaly {

namespace {

// Carriage returns count as blanks, so a file written with CR LF line ends reads the same.
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r'; }

// std::from_chars does not take a leading plus sign, which a hand-written data file may have.
std::string_view without_plus(std::string_view token)
{
    if (token.size() > 1 && token.front() == '+' && token[1] != '-')
        token.remove_prefix(1);
    return token;
}

}  // namespace

free_format_reader::free_format_reader(std::string_view text)
{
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

bool free_format_reader::skip_line()
{
    if (next_line_ >= lines_.size())
        return false;
    ++next_line_;
    return true;
}

bool free_format_reader::next_token(std::string_view& token)
{
    for (;;) {
        if (!in_line_) {
            if (next_line_ >= lines_.size())
                return false;
            current_ = lines_[next_line_++];
            in_line_ = true;
        }
        std::size_t start = 0;
        while (start < current_.size() && is_separator(current_[start]))
            ++start;
        if (start == current_.size()) {
            in_line_ = false;  // too few values on this line: the read goes on with the next
            continue;
        }
        std::size_t end = start;
        while (end < current_.size() && !is_separator(current_[end]))
            ++end;
        token = current_.substr(start, end - start);
        current_.remove_prefix(end);
        return true;
    }
}

void free_format_reader::finish_read()
{
    in_line_ = false;
    current_ = {};
}

template <typename T>
bool free_format_reader::read_values(std::span<T> values)
{
    bool ok = true;
    for (T& value : values) {
        std::string_view token;
        if (!next_token(token)) {
            ok = false;
            break;
        }
        token = without_plus(token);
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size()) {
            ok = false;
            break;
        }
    }
    finish_read();
    return ok;
}

bool free_format_reader::read_reals(std::span<float> values) { return read_values(values); }

bool free_format_reader::read_integers(std::span<int32_t> values) { return read_values(values); }

}  // namespace tessaly
