// The .roi loader, from bytes and through a file: a file it accepts re-encodes to its own
// first 3256 bytes, one it refuses leaves the data as it was, and both paths agree.
#include <cstdint>
#include <string>

#include "config/configuration_file.h"
#include "fuzz_support.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const configuration_file_data start = tessaly::fuzz::starting_configuration();
    const std::string start_bytes = encode_configuration(start);

    configuration_file_data decoded = start;
    std::string problem;
    const load_result from_bytes = decode_configuration(bytes, decoded, &problem);
    if (from_bytes == load_result::ok) {
        if (encode_configuration(decoded) != bytes.substr(0, configuration_file_size))
            tessaly::fuzz::fail("an accepted file does not re-encode to its own bytes");
    } else if (encode_configuration(decoded) != start_bytes) {
        tessaly::fuzz::fail("a refused file changed the data");
    } else if (problem.empty()) {
        tessaly::fuzz::fail("a refused file gave no reason");
    }
    if (!tessaly::fuzz::same_levels(decoded, start)) tessaly::fuzz::fail("the levels, which no file carries, changed");

    configuration_file_data loaded = start;
    const load_result from_file = load_configuration_file(tessaly::fuzz::memory_file(bytes), loaded);
    if (from_file != from_bytes || encode_configuration(loaded) != encode_configuration(decoded))
        tessaly::fuzz::fail("loading the file and decoding its bytes disagree");
    return 0;
}
