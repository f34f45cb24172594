// The reader of the readable configuration file, from text and through a file: a document it
// accepts is one the .roi loader accepts too and writes back to a document that reads to the
// same record; one it refuses leaves the data as it was and says why.
#include <cstdint>
#include <string>

#include "config/configuration_json.h"
#include "fuzz_support.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const configuration_file_data start = tessaly::fuzz::starting_configuration();
    const std::string start_bytes = encode_configuration(start);

    configuration_file_data decoded = start;
    std::string problem;
    const load_result from_text = decode_configuration_json(text, decoded, &problem);
    if (from_text == load_result::ok) {
        const std::string bytes = encode_configuration(decoded);
        configuration_file_data as_roi = start;
        if (decode_configuration(bytes, as_roi) != load_result::ok)
            tessaly::fuzz::fail("an accepted document is a .roi the loader refuses");
        configuration_file_data again = start;
        if (decode_configuration_json(encode_configuration_json(decoded), again) != load_result::ok ||
            encode_configuration(again) != bytes)
            tessaly::fuzz::fail("an accepted document does not write back to the same record");
    } else if (encode_configuration(decoded) != start_bytes) {
        tessaly::fuzz::fail("a refused document changed the data");
    } else if (problem.empty()) {
        tessaly::fuzz::fail("a refused document gave no reason");
    }
    if (!tessaly::fuzz::same_levels(decoded, start)) tessaly::fuzz::fail("the levels, which no file carries, changed");

    configuration_file_data loaded = start;
    const load_result from_file = load_configuration_json(tessaly::fuzz::memory_file(text), loaded);
    if (from_file != from_text || encode_configuration(loaded) != encode_configuration(decoded))
        tessaly::fuzz::fail("loading the file and decoding its text disagree");
    return 0;
}
