// tessaly-batch --jobs: one results file for every number of workers from 2 up, the classic
// file for one worker, and the option's values and uses checked like every other option.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

// The results file of the default run with repeatable starts, as the program wrote it
// before a run could use several workers.
std::string recorded_default_results() {
    return file_text(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "default_run_results.txt").string());
}

// The classic order is kept byte for byte, with and without --jobs 1.
TEST(batch_jobs, one_worker_writes_the_recorded_default_results) {
    const std::string recorded = recorded_default_results();
    ASSERT_FALSE(recorded.empty());
    batch_dir dir;
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--jobs", "1"}}) {
        std::vector<std::string> args = {"--quiet", "--repeatable", "--results", dir.path() + "/r.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        const outcome o = dir.run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(file_text(dir.path() + "/r.txt"), recorded) << (extra.empty() ? "no --jobs" : "--jobs 1");
    }
}

// Eight solutions on 2, 3, 8 and all processors give one results file, and it has the eight
// confirmed solutions' sixteen records.
TEST(batch_jobs, every_number_of_workers_from_two_writes_one_file) {
    batch_dir dir;
    std::string reference;
    for (const char* jobs : {"2", "3", "8", "0"}) {
        const std::string path = dir.path() + "/jobs" + jobs + ".txt";
        const outcome o =
            dir.run({"--quiet", "--repeatable", "--solutions", "8", "--confirm", "--jobs", jobs, "--results", path});
        ASSERT_EQ(o.status, 0) << "--jobs " << jobs << ": " << o.err;
        const std::string text = file_text(path);
        if (reference.empty()) {
            reference = text;
            std::size_t records = 0;
            for (std::size_t at = text.find("\"Best error parameter\""); at != std::string::npos;
                 at = text.find("\"Best error parameter\"", at + 1))
                ++records;
            EXPECT_EQ(records, 16u);
        } else {
            EXPECT_EQ(text, reference) << "--jobs " << jobs;
        }
    }
}

// A value outside 0 to 256, a word, and --jobs where nothing runs are refused with status 2
// and a message naming the option.
TEST(batch_jobs, bad_values_and_uses_are_refused) {
    batch_dir dir;
    const std::vector<std::vector<std::string>> calls = {
        {"--jobs", "-1"},
        {"--jobs", "257"},
        {"--jobs", "all"},
        {"--jobs"},
        {"--jobs", "2", "--save-config", dir.path() + "/x.roi"},
        {"--jobs", "2", "--evaluate", "1,1,1;2,1,1;3,2,1"},
        {"--jobs", "2", "--jobs", "3"},
    };
    for (const std::vector<std::string>& call : calls) {
        const outcome o = dir.run(call);
        std::string line;
        for (const std::string& a : call) line += a + " ";
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_NE(o.err.find("--jobs"), std::string::npos) << line << ": " << o.err;
    }
}

}  // namespace
}  // namespace tessaly
