#include "config/configuration_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/byte_io.h"

namespace tessaly {

namespace {

void put3(byte_writer& w, const float (&v)[3])
{
    for (const float x : v)
        w.put_float(x);
}

void get3(byte_reader& r, float (&v)[3])
{
    for (float& x : v)
        x = r.get_float();
}

// The twelve blocks, in file order. One function per direction keeps the two in step; the
// offsets in the comments are where each block starts.
void write_blocks(byte_writer& w, const configuration_file_data& data)
{
    const room_configuration& room = data.room;
    // 0: limits.
    for (const independent_driver& ils : room.independent) {
        put3(w, ils.minimum);
        put3(w, ils.maximum);
    }
    for (int axis = 0; axis < 3; ++axis) {
        w.put_float(room.listener.minimum[axis]);
        w.put_float(room.listener.maximum[axis]);
    }
    // 264: loudspeakers.
    w.put_int32(room.independent_count);
    w.put_int32(room.dependent_count);
    for (const dependent_driver& dls : room.dependent)
        put3(w, dls.displacement);
    for (const dependent_driver& dls : room.dependent)
        w.put_int32(dls.mode_flags);
    for (const dependent_driver& dls : room.dependent)
        w.put_int32(dls.controlling_driver);
    put3(w, room.room_dimensions);
    for (const independent_driver& ils : room.independent)
        for (const int32_t c : ils.constrain_to_listener)
            w.put_int32(c);
    // 604: constraints.
    w.put_int32(room.constraints.min_distance_enabled);
    w.put_float(room.constraints.min_distance);
    w.put_int32(room.constraints.stereo_enabled);
    w.put_float(room.constraints.stereo_ratio_min);
    w.put_float(room.constraints.stereo_ratio_max);
    // 624 to 668: the run settings in their six blocks.
    const run_settings& s = data.settings;
    w.put_float(s.frequency_low);
    w.put_float(s.frequency_high);
    w.put_int32(s.solutions);
    w.put_int32(s.confirm_factor);
    w.put_int32(s.weight_short_term);
    w.put_int32(s.weight_long_term);
    w.put_int32(s.extreme_starts);
    w.put_int32(s.repeatable_starts);
    w.put_int32(s.termination_mode);
    w.put_int32(s.max_iterations);
    w.put_float(s.error_tolerance);
    w.put_int32(s.frequency_based_modal);
    // 672: name indexes, 752: name count, 756: name list.
    for (const independent_driver& ils : room.independent)
        w.put_int32(ils.name_index);
    for (const dependent_driver& dls : room.dependent)
        w.put_int32(dls.name_index);
    w.put_int32(data.names.speaker_name_count);
    for (const auto& name : data.names.speaker_names)
        w.put_bytes(name, name_bytes);
}

void read_blocks(byte_reader& r, configuration_file_data& data)
{
    room_configuration& room = data.room;
    for (independent_driver& ils : room.independent) {
        get3(r, ils.minimum);
        get3(r, ils.maximum);
    }
    for (int axis = 0; axis < 3; ++axis) {
        room.listener.minimum[axis] = r.get_float();
        room.listener.maximum[axis] = r.get_float();
    }
    room.independent_count = r.get_int32();
    room.dependent_count = r.get_int32();
    for (dependent_driver& dls : room.dependent)
        get3(r, dls.displacement);
    for (dependent_driver& dls : room.dependent)
        dls.mode_flags = r.get_int32();
    for (dependent_driver& dls : room.dependent)
        dls.controlling_driver = r.get_int32();
    get3(r, room.room_dimensions);
    for (independent_driver& ils : room.independent)
        for (int32_t& c : ils.constrain_to_listener)
            c = r.get_int32();
    room.constraints.min_distance_enabled = r.get_int32();
    room.constraints.min_distance = r.get_float();
    room.constraints.stereo_enabled = r.get_int32();
    room.constraints.stereo_ratio_min = r.get_float();
    room.constraints.stereo_ratio_max = r.get_float();
    run_settings& s = data.settings;
    s.frequency_low = r.get_float();
    s.frequency_high = r.get_float();
    s.solutions = r.get_int32();
    s.confirm_factor = r.get_int32();
    s.weight_short_term = r.get_int32();
    s.weight_long_term = r.get_int32();
    s.extreme_starts = r.get_int32();
    s.repeatable_starts = r.get_int32();
    s.termination_mode = r.get_int32();
    s.max_iterations = r.get_int32();
    s.error_tolerance = r.get_float();
    s.frequency_based_modal = r.get_int32();
    for (independent_driver& ils : room.independent)
        ils.name_index = r.get_int32();
    for (dependent_driver& dls : room.dependent)
        dls.name_index = r.get_int32();
    data.names.speaker_name_count = r.get_int32();
    for (auto& name : data.names.speaker_names)
        r.get_bytes(name, name_bytes);
}

bool name_terminated(const char (&name)[name_bytes])
{
    for (const char c : name)
        if (c == '\0')
            return true;
    return false;
}

// The values other parts use as table indexes or loop bounds, and the run settings the
// engine's arrays are sized for. A file failing any of them would make the program read
// outside its tables, so it is refused as a whole.
bool usable(const configuration_file_data& data)
{
    const room_configuration& room = data.room;
    if (room.independent_count < 1 || room.independent_count > max_loudspeakers)
        return false;
    if (room.dependent_count < 0 || room.dependent_count > max_loudspeakers)
        return false;
    for (int d = 0; d < room.dependent_count; ++d) {
        const int32_t m = room.dependent[d].controlling_driver;
        if (m < 1 || m > room.independent_count)
            return false;
    }
    for (const independent_driver& ils : room.independent)
        if (ils.name_index < 0 || ils.name_index >= max_names)
            return false;
    for (const dependent_driver& dls : room.dependent)
        if (dls.name_index < 0 || dls.name_index >= max_names)
            return false;
    if (data.names.speaker_name_count < 0 || data.names.speaker_name_count > max_names)
        return false;
    for (const auto& name : data.names.speaker_names)
        if (!name_terminated(name))
            return false;
    return run_settings_valid(data.settings);
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file to replace: a symbolic link is followed so that the link itself stays.
std::string target_of(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            return resolved;
    }
    return path;
}

}  // namespace

std::string encode_configuration(const configuration_file_data& data)
{
    byte_writer w;
    write_blocks(w, data);
    return w.bytes();
}

load_result decode_configuration(const std::string& bytes, configuration_file_data& out)
{
    if (bytes.size() < static_cast<std::size_t>(configuration_file_size))
        return load_result::incorrect_format;
    // Overlay onto a copy, so that fields the file does not carry (the levels) keep their values
    // and a refused file leaves `out` as it was.
    configuration_file_data read = out;
    byte_reader r(std::string_view(bytes).substr(0, configuration_file_size));
    read_blocks(r, read);
    if (r.ran_out() || !usable(read))
        return load_result::incorrect_format;
    out = read;
    return load_result::ok;
}

bool save_configuration_file(const std::string& path, const configuration_file_data& data)
{
    const std::string bytes = encode_configuration(data);
    const std::string target = target_of(path);

    // Written beside the target and renamed over it only when complete, so a failed save
    // leaves any earlier file as it was.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    struct stat existing {};
    bool ok = true;
    if (::stat(target.c_str(), &existing) == 0)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

load_result load_configuration_file(const std::string& path, configuration_file_data& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return load_result::cannot_open;
    // Only the twelve blocks are read; whatever follows them is not ours.
    std::string bytes(configuration_file_size, '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return decode_configuration(bytes, out);
}

}  // namespace tessaly
