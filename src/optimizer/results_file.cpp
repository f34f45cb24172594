/*
 * Formats a run's configuration, solutions and spectra as lines of quoted labels and
 * comma-separated numbers, and puts finished text into a file that one run holds at a time. The
 * write_ functions only append to a string supplied by the caller and never touch the file. That
 * string reaches the disk through results_file::write, which needs a successful open first and
 * counts the bytes of each text written whole. The count lets a failed write be cut away again
 * without harming earlier records. Failures return false, and those of the system calls leave a
 * message in error_.
 */
#include "optimizer/results_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/write_all.h"
#include "optimizer/positions.h"
#include "optimizer/simplex.h"

namespace tessaly {

namespace {

const char axis_letters[3] = {'X', 'Y', 'Z'};

// Fw.d: printf already writes the leading 0 and, when the field is too narrow, the whole
// number rather than a row of asterisks.
void fixed(std::string& out, float value, int width, int decimals) {
    // snprintf returns the length it wanted, not the length it stored, so the append is capped at
    // the 63 characters the buffer can hold. The largest finite float has 39 digits before the
    // point, which still fits with the three or four decimals used here.
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, static_cast<double>(value));
    if (length > 0)
        out.append(buffer, static_cast<std::size_t>(length) < sizeof buffer ? static_cast<std::size_t>(length)
                                                                            : sizeof buffer - 1);
}

// The width is a minimum: 7 in width 4 gets three leading spaces, while 12345 takes five
// characters and shifts the rest of the line.
void integer(std::string& out, int32_t value, int width) {
    char buffer[32];
    int length = std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    if (length > 0) out.append(buffer, static_cast<std::size_t>(length));
}

// Pads to two digits for use inside a label: 3 becomes 03, 12 stays 12 and 100 keeps its three
// digits.
void zero_filled(std::string& out, int32_t value) {
    char buffer[32];
    int length = std::snprintf(buffer, sizeof buffer, "%02d", value);
    if (length > 0) out.append(buffer, static_cast<std::size_t>(length));
}

void line(std::string& out, const char* text) {
    out += text;
    out += '\n';
}

// A line holding one space.
void blank_line(std::string& out) { out += " \n"; }

// x, y, z each after a comma, F6.3.
void triple(std::string& out, const float xyz[3]) {
    for (int c = 0; c < 3; ++c) {
        out += ',';
        fixed(out, xyz[c], 6, 3);
    }
}

void between_line(std::string& out, const float minimum[3], const float maximum[3]) {
    out += "\"between\",";
    fixed(out, minimum[0], 6, 3);
    out += ',';
    fixed(out, minimum[1], 6, 3);
    out += ',';
    fixed(out, minimum[2], 6, 3);
    out += ",\"and\",";
    fixed(out, maximum[0], 6, 3);
    out += ',';
    fixed(out, maximum[1], 6, 3);
    out += ',';
    fixed(out, maximum[2], 6, 3);
    out += '\n';
}

void displacement_line(std::string& out, int32_t controlling, float dx, float dy, float dz) {
    out += "\"displaced from independent loudspeaker\",";
    integer(out, controlling, 4);
    out += ",\"by\",";
    fixed(out, dx, 7, 3);
    out += ',';
    fixed(out, dy, 7, 3);
    out += ',';
    fixed(out, dz, 7, 3);
    out += '\n';
}

// The branches follow place_source: centre_front is tested first and leaves the mirror bits
// without effect, otherwise displacement comes before mirroring. A change to how the flags are
// decoded there has to be repeated here, or the file will describe a different arrangement from
// the one computed.
void write_dependent(std::string& out, const dependent_driver& d, int number) {
    out += "\"Dependent loudspeaker\",";
    integer(out, number, 2);
    out += ",\"position\"\n";
    const int32_t flags = d.mode_flags;
    if (flags & centre_front) {
        out += "\"is center front speaker locked to independent speaker\"          ,";
        integer(out, d.controlling_driver, 2);
        out += '\n';
        // Only the height of a centre loudspeaker follows its displacement.
        if (flags & displaced) displacement_line(out, d.controlling_driver, 0.0f, 0.0f, d.displacement[2]);
    } else {
        // Decides the wording of the mirror lines below. The displacement line already names the
        // controlling loudspeaker, so a mirror line after it leaves the number out.
        const bool displacement_written = (flags & displaced) != 0;
        if (displacement_written)
            displacement_line(out, d.controlling_driver, d.displacement[0], d.displacement[1], d.displacement[2]);
        const int32_t mirror_bits[3] = {mirror_x, mirror_y, mirror_z};
        for (int c = 0; c < 3; ++c) {
            if (!(flags & mirror_bits[c])) continue;
            if (displacement_written) {
                out += "\"and mirrors position of the independent loudspeaker\" in the ";
            } else {
                out += "\"mirrors position of independent loudspeaker\",";
                integer(out, d.controlling_driver, 4);
                out += ",\" in the ";
            }
            out += axis_letters[c];
            out += "-axis\"\n";
        }
        // The two centres give different places. For a controlling coordinate of 1.0 in a room 5.0
        // long, mirroring about the room centre gives 4.0, while mirroring about a listener at 2.0
        // gives 3.0.
        if (flags & mirror_about_listener)
            line(out, "\"- mirror imaging about listener\"");
        else
            line(out, "\"- mirror imaging about room center\"");
    }
    if (flags & phase_inverted) line(out, "\"and is 180 degrees out of phase\"");
}

// Writes one row for each bin from first_bin to last_bin, both included; if the first lies beyond
// the last, only the title and headings appear. Best and worst share the row because both use the
// bin range and width of this spectrum type.
void write_spectrum(std::string& out, const optimization_results& results, int type, const char* title) {
    line(out, title);
    line(out, "\"frequency (Hz)\"\"Best spectra Level (dB)\"\"Worst spectra Level (dB)\"");
    for (int j = results.first_bin[type]; j <= results.last_bin[type]; ++j) {
        // Bins count from 1 and bin 1 is 0 Hz, so with a bin width of 2.5 Hz bin 9 is written as
        // 20.0.
        fixed(out, static_cast<float>(j - 1) * results.bin_width[type], 5, 1);
        out += ',';
        fixed(out, results.spectra[result_best][type][j], 6, 1);
        out += ',';
        fixed(out, results.spectra[result_worst][type][j], 6, 1);
        out += '\n';
    }
}

// The axes are indices into both axis_letters and room_dimensions, so one entry supplies the
// letters and the far walls of its plane.
struct reflection_plane_layout {
    int first_axis;
    int second_axis;
    const char* view_name;  // padded to 18 characters
};

// Planes in the order of the reflection-point table.
constexpr reflection_plane_layout plane_layouts[reflection_planes] = {
    {0, 2, "Side elevation    "},
    {0, 1, "plan              "},
    {1, 2, "Front elevation   "},
};

// Writes one point as two labelled coordinates: X at 0 and Z at 1.234 become "X=", 0.000,"Z=",
// 1.234 on a line of its own.
void wall_line(std::string& out, char first, float first_value, char second, float second_value) {
    out += '"';
    out += first;
    out += "=\",";
    fixed(out, first_value, 6, 3);
    out += ",\"";
    out += second;
    out += "=\",";
    fixed(out, second_value, 6, 3);
    out += '\n';
}

}  // namespace

// Here n counts coordinates, not points, so a full vector for two loudspeakers and the listener
// needs 9. Four decimals are kept, one more than in the position lines.
void write_placed_start_line(std::string& out, const float vector[], int n) {
    out += "\"Starting arrangement placed by hand\"";
    for (int j = 0; j < n; ++j) {
        out += ',';
        fixed(out, vector[j], 7, 4);
    }
    out += '\n';
    blank_line(out);
}

void write_results_header(std::string& out, const room_configuration& work, const run_settings& settings) {
    line(out, "\"Optimization of loudspeaker position.\"");
    line(out, "\"Results file.\"");
    line(out, results_notice);
    blank_line(out);
    line(out, "\"Configuration\"");
    blank_line(out);
    out += "\"Room dimensions (x,y,z): \",";
    fixed(out, work.room_dimensions[0], 6, 3);
    out += ',';
    fixed(out, work.room_dimensions[1], 6, 3);
    out += ',';
    fixed(out, work.room_dimensions[2], 6, 3);
    out += '\n';
    line(out, "\"Listener limits:\"");
    between_line(out, work.listener.minimum, work.listener.maximum);
    out += "\"Number of independent loudspeakers\",";
    integer(out, work.independent_count, 4);
    out += '\n';
    out += "\"Number of dependent loudspeakers\",";
    integer(out, work.dependent_count, 4);
    out += '\n';

    for (int i = 0; i < work.independent_count; ++i) {
        const independent_driver& d = work.independent[i];
        out += "\"Independent loudspeaker\",";
        integer(out, i + 1, 4);
        out += ",\"limits:\"\n";
        // These are the limits in the working copy at the time of the call. clamp_to_limits
        // overwrites a tied limit with the listener's coordinate, so the numbers printed for such
        // an axis depend on whether a clamp has already run.
        between_line(out, d.minimum, d.maximum);
        for (int c = 0; c < 3; ++c) {
            if (d.constrain_to_listener[c] != constrain_minimum) continue;
            out += axis_letters[c];
            out += " locked to listener\n";
        }
    }
    for (int d = 0; d < work.dependent_count; ++d) write_dependent(out, work.dependent[d], d + 1);
    // Only a configuration with seats has these lines: without, the file is as it always was.
    for (int k = 0; k < std::min(work.seats.count, max_seats); ++k) {
        out += "\"Seat\",";
        integer(out, k + 1, 4);
        out += ",\"offset from the listener (x,y,z):\",";
        for (int c = 0; c < 3; ++c) {
            fixed(out, work.seats.offset[k][c], 6, 3);
            out += c < 2 ? "," : "\n";
        }
    }
    // Any mode other than seats_worst is reported as the mean.
    if (work.seats.count > 0)
        line(out, work.seats.mode == seats_worst ? "\"Error parameter: the worst of the listener and the seats\""
                                                 : "\"Error parameter: the mean of the listener and the seats\"");

    // The blank lines around the two constraints are written whether or not the constraints are
    // on, so the number of lines here varies only with the constraint lines themselves. A
    // constraint counts as on only when its flag is exactly 1.
    blank_line(out);
    if (work.constraints.stereo_enabled == 1) {
        out += "\"Stereo ratio for independent loudspeaker 1 between\",";
        fixed(out, work.constraints.stereo_ratio_min, 6, 3);
        out += ',';
        fixed(out, work.constraints.stereo_ratio_max, 6, 3);
        out += '\n';
    }
    blank_line(out);
    if (work.constraints.min_distance_enabled == 1) {
        out += "\"Minimum distance from listener to any loudspeaker : \",";
        fixed(out, work.constraints.min_distance, 6, 3);
        out += '\n';
    }
    blank_line(out);
    line(out, "\"Error parameter weightings for spectra (%)\"");
    out += "\"short term\",";
    integer(out, settings.weight_short_term, 3);
    out += ",\"long term\",";
    integer(out, settings.weight_long_term, 3);
    out += '\n';
    blank_line(out);
}

void write_solution_record(std::string& out, bool stopped_by_user, int32_t solutions_found, int32_t reason,
                           float simplex_value) {
    // A stopped run has no solution to number, so the count, reason and simplex value are ignored
    // and only the two notices are written.
    if (stopped_by_user) {
        line(out, "\"Optimization terminated by user\"");
        line(out, "\"Not a solution at termination:\"");
        return;
    }
    out += "\"Solution number\",";
    integer(out, solutions_found, 4);
    out += '\n';
    out += "\"Termination because ";
    out += termination_text(reason);
    out += '\n';
    out += "\"Current simplex value at this point\",";
    fixed(out, simplex_value, 7, 4);
    out += '\n';
}

// The label must bring its own quotes. No separator is needed after it, because triple puts a
// comma before each coordinate.
void write_position_line(std::string& out, const std::string& quoted_label, const float xyz[3]) {
    out += quoted_label;
    triple(out, xyz);
    out += '\n';
}

void write_reflection_points(std::string& out, const room_configuration& work, const optimization_results& results) {
    const float* room = work.room_dimensions;
    for (int k = 0; k < source_count(work); ++k) {
        out += "\"Loudspeaker \",";
        integer(out, k + 1, 2);
        out += '\n';
        for (int p = 0; p < reflection_planes; ++p) {
            const reflection_plane_layout& plane = plane_layouts[p];
            const char a = axis_letters[plane.first_axis];
            const char b = axis_letters[plane.second_axis];
            out += "\"For the ";
            out += a;
            out += b;
            out += " plane - i.e. the ";
            out += plane.view_name;
            out += "\"\n";
            // Each wall's point lies on that wall: the coordinate across it is the wall's own.
            const float* walls = results.best_reflection_points[k][p];
            // Entries 0 and 2 are second-axis coordinates on the near and far walls of the first
            // axis; entries 1 and 3 are first-axis coordinates on the walls of the second. In a
            // plan of 5.0 by 4.0 with entries 1.2, 2.0, 1.5 and 2.5, the points are (0, 1.2),
            // (2.0, 0), (5.0, 1.5) and (2.5, 4.0).
            wall_line(out, a, 0.0f, b, walls[0]);
            wall_line(out, a, walls[1], b, 0.0f);
            wall_line(out, a, room[plane.first_axis], b, walls[2]);
            wall_line(out, a, walls[3], b, room[plane.second_axis]);
        }
    }
}

void write_solution_block(std::string& out, const room_configuration& work, const optimization_results& results) {
    line(out, "\"Best and worst spectra found at this point to follow\"");
    out += "\"Best error parameter\",       ";
    fixed(out, results.errors[result_best], 7, 4);
    out += '\n';
    out += "\"Worst error parameter\",      ";
    fixed(out, results.errors[result_worst], 7, 4);
    out += '\n';
    for (int k = 0; k < std::min(work.seats.count, max_seats); ++k) {
        out += "\"Seat ";
        zero_filled(out, k + 1);
        out += " error parameter\",   ";
        fixed(out, results.seat_errors[result_best][k], 7, 4);
        out += '\n';
    }
    out += '\n';
    line(out, "\"Positions of source(s) and receiver for best solution:\"");

    const float* best = results.positions[result_best];
    // The listener's three coordinates follow those of the independent loudspeakers, so with two
    // of them it starts at element 6.
    const float* listener = best + 3 * work.independent_count;
    write_position_line(out, "\"Listener position : \"", listener);
    for (int k = 0; k < source_count(work); ++k) {
        // Only independent positions are stored in the vector. Dependent ones are worked out here
        // from the same best vector and listener, which keeps the printed positions consistent
        // with each other.
        placed_source s = place_source(work, k, best, listener);
        // Numbering runs on through both kinds: with two independent loudspeakers the first
        // dependent one is 03 here, though the header calls it dependent loudspeaker 1.
        std::string label = "\"Loudspeaker ";
        zero_filled(label, k + 1);
        label += " : \"";
        write_position_line(out, label, s.position);
    }
    out += '\n';
    line(out, "\"Positions of geometric reflection points for best solution:\"");
    write_reflection_points(out, work, results);
    out += '\n';
    write_spectrum(out, results, short_term, "\"Short term spectra\"          ");
    write_spectrum(out, results, long_term, "\"long term spectra\"           ");
}

// An error from this close goes unreported; a caller that needs to know whether closing worked
// must call close() itself.
results_file::~results_file() {
    if (fd_ >= 0) ::close(fd_);
}

// The error number is a parameter so that callers can save errno before other calls change it.
// path_ must already be set, and any earlier message is replaced.
void results_file::fail(const char* what, int err) {
    error_ = "Cannot ";
    error_ += what;
    error_ += " the results file ";
    error_ += path_;
    error_ += ": ";
    error_ += std::strerror(err);
}

bool results_file::open(const std::string& path) {
    // A file still open is closed before path_ changes, so a message from that close would name
    // the old path; clearing error_ afterwards starts the new file without it.
    if (fd_ >= 0) close();
    path_ = path;
    error_.clear();
    written_ = 0;
    // Not truncated on opening: the file may belong to a run still writing it, which must
    // find it whole. Non-blocking, so that a FIFO nobody reads is an error, not a hang.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail("open", errno);
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        // The message is built before the descriptor is closed, since close may change errno.
        fail("open", errno);
        ::close(fd);
        return false;
    }
    // Remembered for later as well: locking, emptying and cutting back after a failed write apply
    // to regular files only.
    regular_ = S_ISREG(status.st_mode);
    if (regular_) {
        // Only a file's contents can interleave; a device or a pipe is not locked. A file
        // system without flock cannot tell us about another run, and is written unlocked.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            error_ = "The results file " + path_ + " is being written by another run";
            ::close(fd);
            return false;
        }
        // The file is emptied only once the lock attempt has passed, so a run turned away above
        // leaves the other run's contents intact.
        if (ftruncate(fd, 0) != 0) {
            fail("open", errno);
            ::close(fd);
            return false;
        }
    }
    // Non-blocking mode was wanted for the opening alone. Left on, a write to a full pipe would
    // fail at once instead of waiting for the reader.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Stored only after every step has succeeded, so a failed open leaves the object with no file
    // and write refuses.
    fd_ = fd;
    return true;
}

void results_file::cut_back_to_last_record() {
    // The offset must move back along with the length. If 1200 bytes were complete and a failed
    // write added 300, the file returns to 1200; writing on from offset 1500 would leave a gap of
    // zero bytes.
    if (!regular_) return;
    // Best effort: when even this fails, the message already says the file is incomplete.
    if (ftruncate(fd_, static_cast<off_t>(written_)) == 0) lseek(fd_, static_cast<off_t>(written_), SEEK_SET);
}

bool results_file::write(const std::string& text) {
    if (fd_ < 0) return false;
    if (!write_all(fd_, text)) {
        // Saved first because the truncation and seek in cut_back_to_last_record can overwrite
        // errno, and the message should give the cause of the failed write.
        const int err = errno;
        cut_back_to_last_record();
        fail("write", err);
        return false;
    }
    // Counted only when the whole text is out, so the text of one call is the unit that is kept or
    // cut away.
    written_ += static_cast<long long>(text.size());
    return true;
}

bool results_file::close() {
    // With nothing open the result reflects any message still held, so closing after a failed open
    // returns false.
    if (fd_ < 0) return error_.empty();
    const int fd = fd_;
    // Cleared before the system call, so that even if closing fails neither a second close() nor
    // the destructor closes the same number again, which might by then belong to another file.
    fd_ = -1;
    // Closing the descriptor also gives up the lock.
    if (::close(fd) != 0) {
        fail("close", errno);
        return false;
    }
    return true;
}

}  // namespace tessaly
