// List-directed reading of text data, as the start-up file and the built-in default
// configuration are written: values separated by blanks or commas. Each read starts on a new
// line, takes its values from as many lines as it needs, and drops whatever is left of the
// last line it used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class free_format_reader {
public:
    explicit free_format_reader(std::string_view text);

    // Reads one whole line and ignores it. false when there is no line left.
    bool skip_line();
    // Reads values.size() values. false when the text ends first or a value is not a number
    // of the kind asked for; the values are then unspecified.
    bool read_reals(std::span<float> values);
    bool read_integers(std::span<int32_t> values);

    // Lines read so far, counting every line a read took values from.
    std::size_t lines_read() const { return next_line_; }

private:
    // The next value's text, moving on to later lines as needed; false at the end of the text.
    bool next_token(std::string_view& token);
    void finish_read();
    template <typename T>
    bool read_values(std::span<T> values);

    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;      // the first line not yet opened
    std::string_view current_;       // unread rest of the line a read is taking values from
    bool in_line_ = false;
};

}  // namespace tessaly
