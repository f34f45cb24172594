// The results file of tessaly-batch against other runs and the system's limits: a second run
// on a file being written is refused, and a file-size limit ends the run as a failed save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

// A run long enough for a second one to meet it: 198 searches that end only at the
// iteration limit or a tolerance they never reach.
const std::vector<std::string> long_run = {"--quiet", "--solutions", "99",    "--confirm",     "--iterations",
                                           "10000",   "--tolerance", "1e-10", "--termination", "10"};

// As batch_dir::run, with the soft and hard file-size limits set to `limit_bytes` in the child.
outcome run_with_file_size_limit(const batch_dir& dir, const std::vector<std::string>& args, rlim_t limit_bytes) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(127);
        setenv("TMPDIR", (dir.path() + "/tmp").c_str(), 1);
        const int out = open((dir.path() + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((dir.path() + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        const rlimit limit{limit_bytes, limit_bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(batch_program_path.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(batch_program_path.c_str(), argv.data());
        _exit(127);
    }
    return dir.finish(pid);
}

// A run started in the background, killed at the end of the test unless it was waited for.
struct background_run {
    pid_t pid;
    ~background_run() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// While one run writes its results file, a second run naming the same file is refused with
// exit 5 and a message, and the first run's file goes on as its own.
TEST(batch_results_file, a_second_run_on_the_same_file_is_refused) {
    batch_dir dir;
    const std::string results = dir.path() + "/shared.txt";
    std::vector<std::string> first_args = long_run;
    first_args.insert(first_args.end(), {"--results", results});
    background_run first{dir.start(first_args)};
    ASSERT_GT(first.pid, 0);
    // The deadline only keeps a broken first run from hanging the test; nothing is timed.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (file_text(results).find("\"Configuration\"") == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(file_text(results).find("\"Configuration\""), std::string::npos) << "the first run wrote no header";

    batch_dir other;
    const outcome second = other.run({"--quiet", "--no-confirm", "--solutions", "1", "--results", results});
    EXPECT_EQ(second.status, 5);
    EXPECT_EQ(second.err, "tessaly-batch: The results file " + results + " is being written by another run\n");
    EXPECT_EQ(file_text(results).find("\"Optimization of loudspeaker position.\""), 0u)
        << "the refused run must leave the first run's file as it was";

    ASSERT_EQ(kill(first.pid, SIGINT), 0);
    const outcome stopped = dir.finish(first.pid);
    first.pid = -1;
    EXPECT_EQ(stopped.status, 4) << stopped.err;
    const std::string text = file_text(results);
    EXPECT_EQ(text.find("\"Optimization of loudspeaker position.\""), 0u);
    EXPECT_EQ(text.find("\"Optimization of loudspeaker position.\"", 1), std::string::npos);
    EXPECT_NE(text.find("\"Optimization terminated by user\""), std::string::npos);

    const outcome after = other.run({"--quiet", "--no-confirm", "--solutions", "1", "--results", results});
    EXPECT_EQ(after.status, 0) << "a file no run holds is free again: " << after.err;
}

// Under a file-size limit smaller than the first solution record the tool is not killed by
// SIGXFSZ: the write fails, the run ends as a failed save with exit 5 and the message, and
// the file keeps the header, cut back to the end of the last whole record.
TEST(batch_results_file, a_file_size_limit_ends_the_run_as_a_failed_save) {
    batch_dir dir;
    const std::string whole = dir.path() + "/whole.txt";
    const std::vector<std::string> args = {"--repeatable", "--quiet", "--no-confirm", "--solutions", "2"};
    std::vector<std::string> unlimited = args;
    unlimited.insert(unlimited.end(), {"--results", whole});
    ASSERT_EQ(dir.run(unlimited).status, 0);
    const std::string full_text = file_text(whole);
    const std::string::size_type first_record = full_text.find("\"Solution number\"");
    ASSERT_NE(first_record, std::string::npos);
    constexpr rlim_t limit_bytes = 2048;
    ASSERT_LT(first_record, limit_bytes) << "the header alone must fit under the limit";
    ASSERT_GT(full_text.size(), limit_bytes);

    const std::string limited = dir.path() + "/limited.txt";
    std::vector<std::string> limited_args = args;
    limited_args.insert(limited_args.end(), {"--results", limited});
    const outcome o = run_with_file_size_limit(dir, limited_args, limit_bytes);
    EXPECT_EQ(o.status, 5) << "128 + " << SIGXFSZ << " would be death by SIGXFSZ";
    EXPECT_EQ(o.err, "tessaly-batch: Cannot write the results file " + limited + ": File too large\n");
    EXPECT_EQ(file_text(limited), full_text.substr(0, first_record));
}

}  // namespace
}  // namespace tessaly
