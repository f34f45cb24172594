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

// How one value's text reads.
enum class number_status {
    ok,
    not_a_number,  // not the whole text is a number of the kind asked for
    out_of_range,  // a number, but beyond what the type holds
};

// A real as data files and options write it: an optional sign, digits with an optional point
// and exponent, nothing else. Not locale-dependent. A magnitude beyond the largest float, or
// a non-zero one below the smallest normal float (which would lose its precision), is out of
// range; "nan" and "inf" are not numbers.
number_status parse_real(std::string_view text, float& value);
// A whole number with an optional sign that fits 32 bits.
number_status parse_integer(std::string_view text, int32_t& value);

class free_format_reader {
public:
    explicit free_format_reader(std::string_view text);

    // Where a value came from: its line, counted from 1, and its text.
    struct value_place {
        std::size_t line = 0;
        std::string_view text;
    };
    // Why the last read failed: the text ended (ended) after line place.line, or the value at
    // `place` did not read.
    struct read_failure {
        bool ended = false;
        value_place place;
        number_status status = number_status::ok;
    };

    // Reads one whole line and ignores it. false when there is no line left.
    bool skip_line();
    // Reads values.size() values. false when the text ends first or a value is not a number
    // of the kind asked for; the values are then unspecified and failure() says why.
    bool read_reals(std::span<float> values);
    bool read_integers(std::span<int32_t> values);

    // Lines read so far, counting every line a read took values from.
    std::size_t lines_read() const { return next_line_; }
    // Where each value of the last successful read came from.
    const std::vector<value_place>& places() const { return places_; }
    // Why the last failed read or skip failed.
    const read_failure& failure() const { return failure_; }

private:
    // The next value's text, moving on to later lines as needed; false at the end of the text.
    bool next_token(value_place& token);
    void finish_read();
    template <typename T>
    bool read_values(std::span<T> values);

    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;  // the first line not yet opened
    std::string_view current_;   // unread rest of the line a read is taking values from
    bool in_line_ = false;
    std::vector<value_place> places_;
    read_failure failure_;
};

}  // namespace tessaly
