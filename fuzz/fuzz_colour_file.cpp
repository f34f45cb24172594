// colors.ini from any bytes: an accepted file re-encodes to its own 160 bytes, and the fonts
// the program builds from its screen font, for the screen and for printers of any resolution,
// stay within 32 bits; a refused one says why and leaves the contents as they were.
#include <cstdint>
#include <string>

#include "display/font_set.h"
#include "display/preference_files.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    colour_file_contents contents{};
    contents.flags.metric_units = 7;
    std::string problem;
    if (!decode_colour_file(bytes, contents, &problem)) {
        if (contents.flags.metric_units != 7) fail("a refused file changed the contents");
        if (problem.empty()) fail("a refused file gave no reason");
        return 0;
    }
    if (encode_colour_file(contents) != bytes.substr(0, colours_file_size))
        fail("an accepted file does not re-encode to its own bytes");

    // What the window and the printer make of the screen font.
    // The heading is the tallest of a set, 29/22 of its base.
    constexpr int32_t tallest_built = max_font_height * 29 / 22;
    const font_set screen = make_font_set(contents.screen_font);
    for (const font_description& f : screen.font)
        if (f.height < -tallest_built || f.height > tallest_built)
            fail("a screen font taller than a set built from the tallest base");
    const int resolutions[] = {1, 96, 600, 4800, 1 << 30};
    const int page_heights_mm[] = {1, 297, 1 << 20};
    const float scales[] = {0.0f, 1.0f, 3.5f, 1e30f};
    for (const int resolution : resolutions)
        for (const int page : page_heights_mm)
            for (const float scale : scales)
                (void)make_font_set(printer_base_font(contents.screen_font, resolution, page, scale));

    colour_file_contents loaded{};
    if (!read_colour_file(tessaly::fuzz::memory_file(bytes), loaded) ||
        encode_colour_file(loaded) != encode_colour_file(contents))
        fail("reading the file and decoding its bytes disagree");
    return 0;
}
