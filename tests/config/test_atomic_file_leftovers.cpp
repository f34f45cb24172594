// The atomic writer's temporaries: named for the process that made them, and removed by a
// later save of the same file once that process is gone, and nothing else ever is.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/atomic_file.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::names_in;
using test::read_file;
using test::temp_directory;
using test::write_file;

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks after boot (the
// command name before it is in parentheses and may hold spaces).
unsigned long long start_time_of(pid_t pid) {
    const std::string line = read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::string::size_type paren = line.rfind(')');
    if (paren == std::string::npos) {
        ADD_FAILURE() << "no /proc/" << pid << "/stat";
        return 0;
    }
    std::istringstream fields(line.substr(paren + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number) fields >> field;
    return std::stoull(field);
}

// A process that has ended and been reaped, and the start time it had.
std::pair<pid_t, unsigned long long> a_gone_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    siginfo_t info{};
    // Left a zombie for a moment, so that its start time can still be read.
    EXPECT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    const unsigned long long started = start_time_of(child);
    ::waitpid(child, nullptr, 0);
    return {child, started};
}

std::string leftover(const std::string& target, pid_t pid, unsigned long long start_time, int serial) {
    return "." + target + ".tsy-" + std::to_string(pid) + "-" + std::to_string(start_time) + "-" +
           std::to_string(serial) + ".tmp";
}

enum class entry_kind { file, folder, link, others_file };

struct leftover_row {
    const char* why;  // what makes the entry stale or not, for the reader of the table
    std::string name;
    entry_kind kind;
    bool removed;
};

// A save removes the leftovers of its own target whose process is gone (a reused pid with
// another start time counts as gone) and keeps those of live processes, names outside the
// pattern or of another target, and entries that are not this user's regular files.
TEST(write_file_atomically, removes_only_stale_temporaries_of_the_target) {
    temp_directory dir;
    write_file(dir.file("room.roi"), "old");
    const pid_t self = ::getpid();
    const unsigned long long self_started = start_time_of(self);
    const auto [gone, gone_started] = a_gone_process();
    std::vector<leftover_row> rows = {
        {"a process that has ended", leftover("room.roi", gone, gone_started, 3), entry_kind::file, true},
        {"this pid with another start time", leftover("room.roi", self, self_started + 1, 0), entry_kind::file, true},
        {"this process, still saving", leftover("room.roi", self, self_started, 0), entry_kind::file, false},
        {"the parent process", leftover("room.roi", ::getppid(), start_time_of(::getppid()), 2), entry_kind::file,
         false},
        {"another target", leftover("room", gone, gone_started, 0), entry_kind::file, false},
        {"a longer name", leftover("room.roi", gone, gone_started, 0) + ".bak", entry_kind::file, false},
        {"a serial missing", ".room.roi.tsy-" + std::to_string(gone) + "-" + std::to_string(gone_started) + ".tmp",
         entry_kind::file, false},
        {"a leading zero", ".room.roi.tsy-0" + std::to_string(gone) + "-" + std::to_string(gone_started) + "-0.tmp",
         entry_kind::file, false},
        {"the earlier pattern", "room.roi.tmp" + std::to_string(gone) + "-0", entry_kind::file, false},
        {"a folder", leftover("room.roi", gone, gone_started, 4), entry_kind::folder, false},
        {"a link", leftover("room.roi", gone, gone_started, 5), entry_kind::link, false},
    };
    if (::geteuid() == 0)
        rows.push_back({"another user's", leftover("room.roi", gone, gone_started, 6), entry_kind::others_file, false});
    for (const leftover_row& row : rows) {
        const std::string path = dir.file(row.name);
        if (row.kind == entry_kind::folder) {
            std::filesystem::create_directory(path);
        } else if (row.kind == entry_kind::link) {
            ASSERT_EQ(::symlink("room.roi", path.c_str()), 0);
        } else {
            write_file(path, "part");
        }
        if (row.kind == entry_kind::others_file) {
            ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
        }
    }

    ASSERT_TRUE(write_file_atomically(dir.file("room.roi"), "new"));
    EXPECT_EQ(read_file(dir.file("room.roi")), "new");
    std::set<std::string> kept = {"room.roi"};
    for (const leftover_row& row : rows)
        if (!row.removed) kept.insert(row.name);
    EXPECT_EQ(names_in(dir.path()), kept);
}

// A save killed inside its write leaves a temporary named for that process (its pid and
// start time) beside the file; the next save of the file removes it.
TEST(write_file_atomically, next_save_removes_what_a_killed_save_left) {
    temp_directory dir;
    const std::string path = dir.file("room.roi");
    // A save in this process first: the child's temporary must carry the child's own start
    // time, not one remembered from before the fork.
    ASSERT_TRUE(write_file_atomically(path, "old"));
    const pid_t child = ::fork();
    if (child == 0) {
        // The file-size limit stops the write part way, and the signal it raises ends the
        // process there, as a kill would.
        std::signal(SIGXFSZ, [](int) { ::_exit(0); });
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)write_file_atomically(path, std::string(1000, 'n'));
        ::_exit(1);
    }
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    const unsigned long long started = start_time_of(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not stopped inside its write";

    const std::set<std::string> after_kill = names_in(dir.path());
    ASSERT_EQ(after_kill.size(), 2u);
    const std::regex pattern("\\.room\\.roi\\.tsy-" + std::to_string(child) + "-" + std::to_string(started) +
                             "-[0-9]+\\.tmp");
    const std::string left = *after_kill.begin() == "room.roi" ? *after_kill.rbegin() : *after_kill.begin();
    EXPECT_TRUE(std::regex_match(left, pattern)) << left;
    EXPECT_EQ(read_file(path), "old");

    ASSERT_TRUE(write_file_atomically(path, "new"));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"room.roi"});
    EXPECT_EQ(read_file(path), "new");
}

}  // namespace
}  // namespace tessaly
