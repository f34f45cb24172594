// Files that are not files: a folder, a FIFO or a device where the batch tool reads or writes
// each of its files. Every case ends with a message naming the file and the exit status of
// its kind (2 for input, 5 for output), never with a hang, a signal or a changed target.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "batch_process.h"

namespace tessaly {
namespace {

enum class kind { folder, fifo, zero_device, full_device };

const char* kind_name(kind k) {
    switch (k) {
        case kind::folder:
            return "folder";
        case kind::fifo:
            return "fifo";
        case kind::zero_device:
            return "dev_zero";
        case kind::full_device:
            return "dev_full";
    }
    return "";
}

// Puts a non-file of the given kind at `path` (a device through a symbolic link).
void make_non_file(const std::string& path, kind k) {
    unlink(path.c_str());
    switch (k) {
        case kind::folder:
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            break;
        case kind::fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case kind::zero_device:
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            break;
        case kind::full_device:
            ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
            break;
    }
}

mode_t type_of(const std::string& path) {
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0) return 0;
    return s.st_mode & S_IFMT;
}

struct hostile_case {
    const char* file;  // where the non-file goes, in the run's directory
    kind what;
    std::vector<std::string> args;  // "@" stands for the non-file's path
    int status;
};

void PrintTo(const hostile_case& c, std::ostream* os) { *os << c.file << " as " << kind_name(c.what); }

std::vector<hostile_case> cases() {
    std::vector<hostile_case> rows;
    for (kind k : {kind::folder, kind::fifo, kind::zero_device}) {
        rows.push_back({"ls_room.ini", k, {"--quiet"}, 2});
        rows.push_back({"given.roi", k, {"--config", "@", "--quiet"}, 2});
        rows.push_back({"colors.ini", k, {"--view", "98", "--output", "picture.png"}, 2});
        rows.push_back({"names.ini", k, {"--view", "98", "--output", "picture.png"}, 2});
    }
    for (kind k : {kind::folder, kind::fifo, kind::full_device}) {
        rows.push_back({"saved.roi", k, {"--save-config", "@"}, 5});
        rows.push_back({"results.txt", k, {"--results", "@", "--quiet", "--solutions", "1"}, 5});
    }
    return rows;
}

std::string case_name(const ::testing::TestParamInfo<hostile_case>& info) {
    std::string name = std::string(info.param.file) + "_" + kind_name(info.param.what);
    for (char& c : name)
        if (c == '.') c = '_';
    return name + "_" + std::to_string(info.index);
}

class batch_hostile_files : public ::testing::TestWithParam<hostile_case> {};

TEST_P(batch_hostile_files, end_with_a_message_and_their_status) {
    const hostile_case& c = GetParam();
    batch_dir dir;
    dir.copy_from_run_directory("colors.ini");
    dir.copy_from_run_directory("names.ini");
    const std::string target = dir.path() + "/" + c.file;
    make_non_file(target, c.what);
    const mode_t before = type_of(target);

    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@" ? target : a);
    const pid_t pid = dir.start(args);
    // A guard against a hang, not a measure of speed: a program still waiting after this
    // long waits for ever, and is ended so that the test fails instead of hanging.
    auto done = std::async(std::launch::async, [&] { return dir.finish(pid); });
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        kill(pid, SIGKILL);
        ADD_FAILURE() << "the batch tool hung";
    }
    const outcome o = done.get();

    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.file), std::string::npos) << "the message does not name the file: " << o.err;
    EXPECT_EQ(type_of(target), before) << "the non-file was replaced";
}

INSTANTIATE_TEST_SUITE_P(every_file, batch_hostile_files, ::testing::ValuesIn(cases()), case_name);

}  // namespace
}  // namespace tessaly
