// parse_length on any typed text, in both units, and format_length and real_text on whatever
// it reads. A length the dialogs show must read back, cut to the edit box's nine characters,
// as the same length to the precision shown.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "config/units.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

// format_length keeps 4 or 5 significant digits of metres, and feet and inches to the nearest
// tenth of an inch (1.27 mm at most either way).
constexpr double metres_relative_tolerance = 6e-4;
constexpr double feet_absolute_tolerance_m = 1.3e-3;
// A negative length below a centimetre is written with one digit more than the box reads
// ("-0.0010737" in a nine-character box): the cut loses under a micrometre.
constexpr double metres_cut_tolerance_m = 1e-6;

void check_shown_length_reads_back(float metres, length_units units) {
    // The lengths the dialogs hold: none beyond the largest minimum distance, 100 m, whose
    // texts all fit the nine characters of a box in either unit.
    const double magnitude = std::fabs(static_cast<double>(metres));
    if (!(magnitude >= 1e-3 && magnitude <= 100.0)) return;
    const std::string shown = format_length(metres, units);
    const parsed_length again = parse_length(std::string_view(shown).substr(0, length_field_chars), units);
    if (again.ok != 1) fail("a length the dialogs show does not read back");
    const double error = std::fabs(static_cast<double>(again.metres) - metres);
    const double tolerance = units == length_units::metres
                                 ? std::max(metres_relative_tolerance * magnitude, metres_cut_tolerance_m)
                                 : feet_absolute_tolerance_m;
    if (error > tolerance) fail("a length the dialogs show reads back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const length_units units : {length_units::metres, length_units::feet_and_inches}) {
        const parsed_length read = parse_length(text, units);
        if (read.ok != 1) {
            if (read.ok != -1) fail("parse_length gave neither 1 nor -1");
            continue;
        }
        (void)format_length(read.metres, length_units::metres);
        (void)format_length(read.metres, length_units::feet_and_inches);
        for (int digits = 0; digits <= 10; ++digits) (void)real_text(read.metres, digits);
        check_shown_length_reads_back(read.metres, units);
    }
    return 0;
}
