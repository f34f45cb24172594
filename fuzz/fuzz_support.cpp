/*
 * Supplies the fuzz targets with valid starting data, a reader that takes the input apart, an
 * in-memory file and a way to stop on a broken rule. Targets draw values from a byte_stream or cut
 * the input with split, and hand text to path-based readers through memory_file. That file is
 * shared by the whole process, so a path must be read before the next call to memory_file replaces
 * its contents. Failed system calls there end in fail, as a target's own checks do.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "config/startup_data.h"

namespace tessaly::fuzz {

run_settings default_run_settings() {
    run_settings s{};
    constraint_settings constraints{};
    acoustic_constants constants{};
    set_builtin_defaults(s, constraints, constants);
    return s;
}

// The constraints are written straight into the room, after the default configuration has been
// set. The acoustic constants are filled only because set_builtin_defaults asks for them, and are
// then dropped.
configuration_file_data starting_configuration() {
    configuration_file_data d{};
    set_default_configuration(d.room);
    acoustic_constants constants{};
    set_builtin_defaults(d.settings, d.room.constraints, constants);
    d.names.speaker_name_count = reserved_names;
    // Index 0 gets 1 and -1, index 2 gets 3 and -3, so a level moved to another entry or to the
    // other list shows up.
    for (int k = 0; k < max_loudspeakers; ++k) {
        d.room.independent[k].level_db = 1.0f + static_cast<float>(k);
        d.room.dependent[k].level_db = -1.0f - static_cast<float>(k);
    }
    return d;
}

// Levels are compared by their bytes, so a NaN matches itself and 0.0 differs from -0.0.
bool same_levels(const configuration_file_data& a, const configuration_file_data& b) {
    for (int k = 0; k < max_loudspeakers; ++k)
        if (std::memcmp(&a.room.independent[k].level_db, &b.room.independent[k].level_db, sizeof(float)) != 0 ||
            std::memcmp(&a.room.dependent[k].level_db, &b.room.dependent[k].level_db, sizeof(float)) != 0)
            return false;
    return true;
}

uint8_t byte_stream::byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
}

// One byte is consumed, or none when count is 0. A byte of 7 with a count of 3 gives 1; with a
// count above 256, indexes past 255 are not reached.
std::size_t byte_stream::choice(std::size_t count) { return count == 0 ? 0 : byte() % count; }

int32_t byte_stream::int32() {
    uint32_t bits = 0;
    // The first byte is the lowest: 01 02 00 00 gives 513. Missing bytes count as zero.
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(bits);
}

std::string byte_stream::line(std::size_t limit) {
    const std::size_t end = rest_.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest_.size() : end;
    std::string text(rest_.substr(0, length < limit ? length : limit));
    // The whole line is consumed even when the text was cut: with a limit of 3, "abcdef\nxy"
    // returns "abc" and leaves "xy".
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
}

std::vector<std::string> split(std::string_view bytes, char separator, std::size_t count, std::size_t limit) {
    std::vector<std::string> pieces;
    while (!bytes.empty() && pieces.size() < count) {
        std::size_t end = bytes.find(separator);
        // The last permitted piece takes everything left, separators included: "a,b,c" with a
        // count of 2 gives "a" and "b,c".
        if (pieces.size() + 1 == count || end == std::string_view::npos) end = bytes.size();
        pieces.emplace_back(bytes.substr(0, end < limit ? end : limit));
        // Characters beyond the limit are dropped with their piece and do not start the next one.
        // A separator at the very end adds no empty piece.
        bytes.remove_prefix(end < bytes.size() ? end + 1 : bytes.size());
    }
    return pieces;
}

std::string memory_file(std::string_view bytes) {
    static const int fd = ::memfd_create("tessaly-fuzz", MFD_CLOEXEC);
    if (fd < 0) fail("memfd_create failed");
    // Emptying the file first keeps the tail of a longer earlier input from following a shorter
    // one.
    if (::ftruncate(fd, 0) != 0) fail("ftruncate failed");
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done` until all are
        // stored.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) fail("pwrite failed");
        done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace tessaly::fuzz
