// The list-directed reader and its number parsers on any text: parse_real accepts only
// finite floats, parse_integer only what fits 32 bits and reads back as written, and the
// reader reports where each value came from inside the text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "config/free_format_reader.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

bool inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void check_numbers(std::string_view token) {
    float real = 0.0f;
    if (parse_real(token, real) == number_status::ok && !std::isfinite(real))
        fail("parse_real accepted a number that is not finite");
    int32_t whole = 0;
    if (parse_integer(token, whole) == number_status::ok) {
        // The same value as a 64-bit reading of the same text.
        std::string_view digits = token;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long wide = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wide);
        if (error == std::errc() && end == digits.data() + digits.size() && wide != whole)
            fail("parse_integer read another value than the text holds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte says how the text is read: which reads, of how many values.
    const uint8_t plan = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_numbers(text);

    free_format_reader reader(text);
    std::vector<float> reals(1 + plan % 7);
    std::vector<int32_t> integers(1 + (plan >> 3) % 5);
    for (int step = 0; step < 12; ++step) {
        bool ok = false;
        switch ((plan >> (step % 8)) & 3) {
            case 0:
                ok = reader.skip_line();
                break;
            case 1:
            case 3:
                ok = reader.read_reals(reals);
                if (ok)
                    for (const float r : reals)
                        if (!std::isfinite(r)) fail("the reader gave a real that is not finite");
                break;
            case 2:
                ok = reader.read_integers(integers);
                break;
        }
        if (ok) {
            for (const auto& place : reader.places()) {
                if (!inside(place.text, text)) fail("a value's text lies outside the text read");
                if (place.line == 0 || place.line > reader.lines_read())
                    fail("a value's line is not one the reader read");
                check_numbers(place.text);
            }
        } else if (!reader.failure().ended && !inside(reader.failure().place.text, text)) {
            fail("a failure's text lies outside the text read");
        }
    }
    return 0;
}
