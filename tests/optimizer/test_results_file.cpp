// The results file, line by line: the header for the default configuration and for every
// kind of dependent loudspeaker, the solution records, the solution block and the file on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/startup_data.h"
#include "optimizer/default_results_header.h"
#include "optimizer/results_file.h"
#include "optimizer/simplex.h"

namespace tessaly {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the text does not end in a line break";
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct default_setup {
    room_configuration work{};
    run_settings settings{};
    acoustic_constants constants{};
    default_setup() {
        set_default_configuration(work);
        set_builtin_defaults(settings, work.constraints, constants);
    }
};

const std::string notice = results_notice;

// The header of the default stereo pair, every line exact; blank lines hold one space.
TEST(results_file, header_of_the_default_configuration) {
    default_setup d;
    std::string out;
    write_results_header(out, d.work, d.settings);
    EXPECT_EQ(lines_of(out), testing::expected_default_header);
    EXPECT_EQ(testing::expected_default_header[2], notice);
    EXPECT_EQ(notice.front(), '"');
    EXPECT_EQ(notice.back(), '"');
}

struct dependent_case {
    const char* name;
    int32_t mode_flags;
    int32_t controlling_driver;
    float displacement[3];
    std::vector<std::string> expected;  // the lines of this loudspeaker
};

// Each kind of mode flags gives its own lines: displacement, mirror lines in two forms, the
// mirror-centre line, the centre-front lines and the phase line.
TEST(results_file, dependent_loudspeaker_lines_for_each_kind_of_mode_flags) {
    const std::string head = "\"Dependent loudspeaker\", 1,\"position\"";
    const std::string about_centre = "\"- mirror imaging about room center\"";
    const std::string about_listener = "\"- mirror imaging about listener\"";
    const std::string phase = "\"and is 180 degrees out of phase\"";
    const std::string centre = "\"is center front speaker locked to independent speaker\"          ,";
    const dependent_case cases[] = {
        {"no_flags", 0, 1, {0, 0, 0}, {head, about_centre}},
        {"mirror_x_and_y_undisplaced",
         mirror_x | mirror_y,
         1,
         {0, 0, 0},
         {head, "\"mirrors position of independent loudspeaker\",   1,\" in the X-axis\"",
          "\"mirrors position of independent loudspeaker\",   1,\" in the Y-axis\"", about_centre}},
        {"displaced_and_mirrored_in_y",
         displaced | mirror_y,
         2,
         {0.1f, -0.2f, 0.3f},
         {head, "\"displaced from independent loudspeaker\",   2,\"by\",  0.100, -0.200,  0.300",
          "\"and mirrors position of the independent loudspeaker\" in the Y-axis\"", about_centre}},
        {"displaced_and_all_mirrors",
         displaced | mirror_x | mirror_y | mirror_z,
         1,
         {0, 0, 1.25f},
         {head, "\"displaced from independent loudspeaker\",   1,\"by\",  0.000,  0.000,  1.250",
          "\"and mirrors position of the independent loudspeaker\" in the X-axis\"",
          "\"and mirrors position of the independent loudspeaker\" in the Y-axis\"",
          "\"and mirrors position of the independent loudspeaker\" in the Z-axis\"", about_centre}},
        {"displaced_only",
         displaced,
         1,
         {0, 0, -0.3f},
         {head, "\"displaced from independent loudspeaker\",   1,\"by\",  0.000,  0.000, -0.300", about_centre}},
        {"mirror_z_about_listener",
         mirror_z | mirror_about_listener,
         1,
         {0, 0, 0},
         {head, "\"mirrors position of independent loudspeaker\",   1,\" in the Z-axis\"", about_listener}},
        {"about_listener_without_mirrors", mirror_about_listener, 1, {0, 0, 0}, {head, about_listener}},
        {"phase_inverted_mirror",
         mirror_y | phase_inverted,
         1,
         {0, 0, 0},
         {head, "\"mirrors position of independent loudspeaker\",   1,\" in the Y-axis\"", about_centre, phase}},
        {"centre_front", centre_front, 1, {0.5f, 0.4f, 0.2f}, {head, centre + " 1"}},
        {"centre_front_displaced",
         centre_front | displaced | mirror_y,
         2,
         {0.5f, 0.4f, 0.2f},
         {head, centre + " 2", "\"displaced from independent loudspeaker\",   2,\"by\",  0.000,  0.000,  0.200"}},
        {"centre_front_out_of_phase", centre_front | phase_inverted, 1, {0, 0, 0}, {head, centre + " 1", phase}},
    };
    for (const dependent_case& c : cases) {
        SCOPED_TRACE(c.name);
        default_setup d;
        d.work.independent_count = 2;
        d.work.independent[1] = d.work.independent[0];
        d.work.dependent[0].mode_flags = c.mode_flags;
        d.work.dependent[0].controlling_driver = c.controlling_driver;
        for (int a = 0; a < 3; ++a) d.work.dependent[0].displacement[a] = c.displacement[a];
        std::string out;
        write_results_header(out, d.work, d.settings);
        const std::vector<std::string> lines = lines_of(out);
        // 11 header lines, two loudspeakers of two lines each, then this loudspeaker.
        const std::size_t first = 11 + 4;
        ASSERT_GE(lines.size(), first + c.expected.size() + 1);
        const std::vector<std::string> got(lines.begin() + first, lines.begin() + first + c.expected.size());
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(lines[first + c.expected.size()], " ");
    }
}

// Only the value 1 writes "locked to listener" for an axis; 2 and 3 write nothing.
TEST(results_file, locked_to_listener_lines) {
    default_setup d;
    d.work.dependent_count = 0;
    d.work.independent[0].constrain_to_listener[0] = constrain_minimum;
    d.work.independent[0].constrain_to_listener[1] = constrain_maximum;
    d.work.independent[0].constrain_to_listener[2] = constrain_minimum;
    std::string out;
    write_results_header(out, d.work, d.settings);
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[13], "X locked to listener");
    EXPECT_EQ(lines[14], "Z locked to listener");
    EXPECT_EQ(lines[15], " ");

    d.work.independent[0].constrain_to_listener[0] = constrain_both;
    d.work.independent[0].constrain_to_listener[2] = constrain_none;
    out.clear();
    write_results_header(out, d.work, d.settings);
    EXPECT_EQ(lines_of(out)[13], " ");
}

// Without dependent loudspeakers and with both constraints off the loudspeakers are followed
// by three blank lines in a row, then the weightings.
TEST(results_file, constraints_off_and_no_dependent_loudspeakers) {
    default_setup d;
    d.work.dependent_count = 0;
    d.work.constraints.stereo_enabled = 0;
    d.work.constraints.min_distance_enabled = 0;
    d.settings.weight_short_term = 100;
    d.settings.weight_long_term = 0;
    std::string out;
    write_results_header(out, d.work, d.settings);
    const std::vector<std::string> lines = lines_of(out);
    const std::vector<std::string> tail(lines.begin() + 13, lines.end());
    const std::vector<std::string> expected_tail = {
        " ", " ", " ", "\"Error parameter weightings for spectra (%)\"", "\"short term\",100,\"long term\",  0", " ",
    };
    EXPECT_EQ(tail, expected_tail);
}

// Numbers keep their leading zero, negative ones included, and a number too wide for its
// field is written in full rather than as asterisks.
TEST(results_file, number_fields) {
    default_setup d;
    d.work.room_dimensions[0] = 12345.678f;
    d.work.listener.minimum[0] = -0.5f;
    d.work.listener.minimum[1] = 0.0004f;
    std::string out;
    write_results_header(out, d.work, d.settings);
    const std::vector<std::string> lines = lines_of(out);
    EXPECT_EQ(lines[6], "\"Room dimensions (x,y,z): \",12345.678, 4.267, 3.048");
    EXPECT_EQ(lines[8], "\"between\",-0.500, 0.000, 1.140,\"and\", 4.267, 2.134, 1.140");
}

// A stopped search writes the two terminated lines; a finished one its number, the whole
// 100-character termination text and the simplex value.
TEST(results_file, solution_records) {
    std::string out;
    write_solution_record(out, true, 1, termination_iteration_limit, 2.0f);
    EXPECT_EQ(lines_of(out),
              (std::vector<std::string>{"\"Optimization terminated by user\"", "\"Not a solution at termination:\""}));
    out.clear();
    write_solution_record(out, false, 3, termination_iteration_limit, 1.23456f);
    const std::vector<std::string> expected = {
        "\"Solution number\",   3",
        "\"Termination because maximum number of iterations exceeded\"" + std::string(62, ' '),
        "\"Current simplex value at this point\", 1.2346",
    };
    EXPECT_EQ(lines_of(out), expected);
    out.clear();
    write_solution_record(out, false, 12, termination_below_error_tolerance, -0.5f);
    EXPECT_EQ(lines_of(out)[1],
              "\"Termination because simplex nodes below user defined error tolerance\"" + std::string(51, ' '));
    EXPECT_EQ(lines_of(out)[2], "\"Current simplex value at this point\",-0.5000");
}

// The solution block of the default configuration with known results: errors, positions of
// the listener and both sources placed from the best vector, reflection points and spectra.
TEST(results_file, solution_block_of_the_default_configuration) {
    default_setup d;
    auto r = std::make_unique<optimization_results>();
    r->errors[result_best] = 1.5f;
    r->errors[result_worst] = 12.25f;
    const float best[6] = {1.2f, 0.8f, 0.305f, 3.0f, 2.1335f, 1.14f};
    for (int j = 0; j < 6; ++j) r->positions[result_best][j] = best[j];
    for (int k = 0; k < 2; ++k)
        for (int p = 0; p < reflection_planes; ++p)
            for (int w = 0; w < plane_walls; ++w)
                r->best_reflection_points[k][p][w] =
                    0.1f * static_cast<float>(k + 1) + 0.01f * static_cast<float>(4 * p + w + 1);
    r->first_bin[short_term] = 2;
    r->last_bin[short_term] = 3;
    r->bin_width[short_term] = 1000.0f / 256.0f;
    r->first_bin[long_term] = 5;
    r->last_bin[long_term] = 6;
    r->bin_width[long_term] = 1000.0f / 4096.0f;
    r->spectra[result_best][short_term][2] = -3.04f;
    r->spectra[result_worst][short_term][2] = 7.96f;
    r->spectra[result_best][short_term][3] = 0.04f;
    r->spectra[result_worst][short_term][3] = -12.34f;
    r->spectra[result_best][long_term][5] = 101.26f;
    r->spectra[result_worst][long_term][5] = -1.0f;
    r->spectra[result_best][long_term][6] = 2.0f;
    r->spectra[result_worst][long_term][6] = 3.0f;

    std::vector<std::string> expected_block = {
        "\"Best and worst spectra found at this point to follow\"",
        "\"Best error parameter\",        1.5000",
        "\"Worst error parameter\",      12.2500",
        "",
        "\"Positions of source(s) and receiver for best solution:\"",
        "\"Listener position : \", 3.000, 2.134, 1.140",
        "\"Loudspeaker 01 : \", 1.200, 0.800, 0.305",
        "\"Loudspeaker 02 : \", 1.200, 3.467, 0.305",  // mirrored across the 4.267 m width
        "",
        "\"Positions of geometric reflection points for best solution:\"",
    };
    const char* planes[3] = {"\"For the XZ plane - i.e. the Side elevation    \"",
                             "\"For the XY plane - i.e. the plan              \"",
                             "\"For the YZ plane - i.e. the Front elevation   \""};
    const char* walls[3][4] = {
        // source 1: values 0.11 .. 0.22
        {"\"X=\", 0.000,\"Z=\", 0.110", "\"X=\", 0.120,\"Z=\", 0.000", "\"X=\", 5.791,\"Z=\", 0.130",
         "\"X=\", 0.140,\"Z=\", 3.048"},
        {"\"X=\", 0.000,\"Y=\", 0.150", "\"X=\", 0.160,\"Y=\", 0.000", "\"X=\", 5.791,\"Y=\", 0.170",
         "\"X=\", 0.180,\"Y=\", 4.267"},
        {"\"Y=\", 0.000,\"Z=\", 0.190", "\"Y=\", 0.200,\"Z=\", 0.000", "\"Y=\", 4.267,\"Z=\", 0.210",
         "\"Y=\", 0.220,\"Z=\", 3.048"},
    };
    expected_block.push_back("\"Loudspeaker \", 1");
    for (int p = 0; p < 3; ++p) {
        expected_block.push_back(planes[p]);
        for (int w = 0; w < 4; ++w) expected_block.push_back(walls[p][w]);
    }
    expected_block.push_back("\"Loudspeaker \", 2");
    const std::size_t source_2 = expected_block.size();
    expected_block.push_back(planes[0]);
    expected_block.push_back("\"X=\", 0.000,\"Z=\", 0.210");
    const std::vector<std::string> expected_spectra = {
        "",
        "\"Short term spectra\"" + std::string(10, ' '),
        "\"frequency (Hz)\"\"Best spectra Level (dB)\"\"Worst spectra Level (dB)\"",
        "  3.9,  -3.0,   8.0",
        "  7.8,   0.0, -12.3",
        "\"long term spectra\"" + std::string(11, ' '),
        "\"frequency (Hz)\"\"Best spectra Level (dB)\"\"Worst spectra Level (dB)\"",
        "  1.0, 101.3,  -1.0",
        "  1.2,   2.0,   3.0",
    };

    std::string out;
    write_solution_block(out, d.work, *r);
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 10u + 2 * (1 + 3 * 5) + expected_spectra.size());
    for (std::size_t i = 0; i < source_2 + 2; ++i) EXPECT_EQ(lines[i], expected_block[i]) << "line " << i + 1;
    const std::vector<std::string> tail(lines.end() - static_cast<long>(expected_spectra.size()), lines.end());
    EXPECT_EQ(tail, expected_spectra);
    EXPECT_EQ(std::string("\"Best error parameter\",       ").size(), 30u);
}

std::string text_of_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A path of its own per test, removed at the end.
class results_file_on_disk : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "tessaly_results_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

// The child's verdict and the parent's view of how it ended.
struct child_end {
    bool exited = false;
    int status = -1;
    int signal = 0;
};

child_end wait_for(pid_t child) {
    int raw = 0;
    child_end end;
    if (waitpid(child, &raw, 0) != child) return end;
    end.exited = WIFEXITED(raw);
    end.status = end.exited ? WEXITSTATUS(raw) : -1;
    end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    return end;
}

// A child that would wait for ever dies with the test process, so that a test ended early (a
// failed assertion, a sanitizer report) leaves nothing behind to hold up the test run.
pid_t fork_tied_to_parent() {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)) _exit(120);
    return child;
}

// While one run writes a file, a second run naming it is refused with a message and leaves
// the first run's records as they are; once the first has closed it, the file opens again.
TEST_F(results_file_on_disk, a_file_being_written_is_refused_to_a_second_run) {
    results_file first;
    ASSERT_TRUE(first.open(path_)) << first.error();
    ASSERT_TRUE(first.write("\"first run\"\n"));

    results_file second;
    EXPECT_FALSE(second.open(path_));
    EXPECT_EQ(second.error(), "The results file " + path_ + " is being written by another run");
    EXPECT_FALSE(second.is_open());
    EXPECT_FALSE(second.write("\"second run\"\n"));
    ASSERT_TRUE(first.write("\"still first\"\n"));
    EXPECT_EQ(text_of_file(path_), "\"first run\"\n\"still first\"\n");

    ASSERT_TRUE(first.close());
    results_file third;
    ASSERT_TRUE(third.open(path_)) << third.error();
    EXPECT_EQ(text_of_file(path_), "") << "a new run starts the file afresh";
    EXPECT_TRUE(third.close());
}

// A run killed while it writes leaves its finished records readable, and the file is free
// for the next run at once.
TEST_F(results_file_on_disk, a_killed_run_leaves_its_records_and_frees_the_file) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork_tied_to_parent();
    ASSERT_GE(child, 0);
    if (child == 0) {
        results_file f;
        if (!f.open(path_) || !f.write("\"header\"\n") || !f.write("\"record 1\"\n")) _exit(2);
        const char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1) _exit(3);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    results_file meanwhile;
    EXPECT_FALSE(meanwhile.open(path_)) << "the living run still holds the file";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    EXPECT_EQ(wait_for(child).signal, SIGKILL);
    EXPECT_EQ(text_of_file(path_), "\"header\"\n\"record 1\"\n");

    results_file next;
    EXPECT_TRUE(next.open(path_)) << next.error();
    close(ready[0]);
    close(ready[1]);
}

// Under a file-size limit, with SIGXFSZ ignored as the programs ignore it, the record that
// crosses the limit fails with a message, is cut back to the end of the last whole record,
// and the process lives on.
TEST_F(results_file_on_disk, a_file_size_limit_fails_the_write_at_a_record_boundary) {
    constexpr rlim_t limit_bytes = 100;
    const std::string record_1(60, 'a');
    const std::string record_2 = std::string(59, 'b') + "\n";
    int message[2];
    ASSERT_EQ(pipe(message), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limit_bytes, limit_bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        results_file f;
        if (!f.open(path_)) _exit(3);
        if (!f.write(record_1)) _exit(4);
        if (f.write(record_2)) _exit(5);
        const std::string& error = f.error();
        if (::write(message[1], error.data(), error.size()) != static_cast<ssize_t>(error.size())) _exit(6);
        f.close();
        _exit(0);
    }
    close(message[1]);
    const child_end end = wait_for(child);
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
    EXPECT_EQ(end.status, 0);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = read(message[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    close(message[0]);
    EXPECT_EQ(error, "Cannot write the results file " + path_ + ": " + std::strerror(EFBIG));
    EXPECT_EQ(text_of_file(path_), record_1);
}

// A FIFO that nobody reads is refused at once, not waited on.
TEST_F(results_file_on_disk, a_fifo_nobody_reads_is_refused_without_waiting) {
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    results_file f;
    EXPECT_FALSE(f.open(path_));
    EXPECT_EQ(f.error(), "Cannot open the results file " + path_ + ": " + std::strerror(ENXIO));
}

// The file on disk receives exactly the text written, and a path that cannot be opened is
// refused with a message naming it.
TEST(results_file, file_writes_and_refuses_an_unopenable_path) {
    const std::string path = ::testing::TempDir() + "tessaly_results_file_test.txt";
    {
        results_file f;
        ASSERT_TRUE(f.open(path)) << f.error();
        EXPECT_TRUE(f.write("\"a\"\n"));
        EXPECT_TRUE(f.write(" \n"));
        EXPECT_TRUE(f.close());
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "\"a\"\n \n");
    std::remove(path.c_str());

    results_file bad;
    const std::string missing = "/nonexistent-directory-for-tessaly/results.txt";
    EXPECT_FALSE(bad.open(missing));
    EXPECT_NE(bad.error().find(missing), std::string::npos);
    EXPECT_FALSE(bad.write("x"));
}

// A full device shows itself as a failed write or close, never as success.
TEST(results_file, full_device_is_reported) {
    std::FILE* probe = std::fopen("/dev/full", "w");
    if (!probe) GTEST_SKIP() << "no /dev/full here";
    std::fclose(probe);
    results_file f;
    ASSERT_TRUE(f.open("/dev/full"));
    const bool written = f.write(std::string(1 << 16, 'x'));
    const bool closed = f.close();
    EXPECT_FALSE(written && closed);
    EXPECT_NE(f.error().find("/dev/full"), std::string::npos);
}

}  // namespace
}  // namespace tessaly
