// names.ini from any bytes: an accepted file re-encodes to its own 2652 bytes and holds a
// name count within the table, each name in use terminated; a refused one says why and leaves
// the contents as they were.
#include <cstdint>
#include <cstring>
#include <string>

#include "display/preference_files.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    names_file_contents contents{};
    contents.reserved_word = 7;
    std::string problem;
    if (!decode_names_file(bytes, contents, &problem)) {
        if (contents.reserved_word != 7) fail("a refused file changed the contents");
        if (problem.empty()) fail("a refused file gave no reason");
        return 0;
    }
    if (encode_names_file(contents) != bytes.substr(0, names_file_size))
        fail("an accepted file does not re-encode to its own bytes");
    const int count = contents.names.speaker_name_count;
    if (count < 0 || count > max_names) fail("a name count outside the table was accepted");
    for (int i = 0; i < count; ++i)
        if (std::memchr(contents.names.speaker_names[i], '\0', name_bytes) == nullptr)
            fail("a name in use without its terminator was accepted");

    names_file_contents loaded{};
    if (!read_names_file(tessaly::fuzz::memory_file(bytes), loaded) ||
        encode_names_file(loaded) != encode_names_file(contents))
        fail("reading the file and decoding its bytes disagree");
    return 0;
}
