// tessaly-batch with listening seats: --seat and --worst-seat, the seats in the JSON summary
// and the results file, seats saved with the configuration, and seats refused where they
// would leave the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::vector<std::string> sofa = {"--seat", "0,0.6,0", "--seat", "0,-0.6,0"};

// A run with two seats lists them with their errors in the JSON summary and in every record
// of the results file, and names them in its header; a run without seats has none of it.
TEST(batch_seats, seats_in_the_summary_and_the_results_file) {
    batch_dir dir;
    std::vector<std::string> args = {"--quiet", "--repeatable", "--json", "--results", dir.path() + "/s.txt"};
    args.insert(args.end(), sofa.begin(), sofa.end());
    const outcome o = dir.run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"seats\":[{\"offset\":[0,0.6,0],\"error\":"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("{\"offset\":[0,-0.6,0],\"error\":"), std::string::npos) << o.out;
    const std::string text = file_text(dir.path() + "/s.txt");
    const std::size_t records = occurrences(text, "\"Best error parameter\"");
    EXPECT_EQ(occurrences(text, "\"Seat 01 error parameter\""), records);
    EXPECT_EQ(occurrences(text, "\"Seat 02 error parameter\""), records);
    EXPECT_EQ(occurrences(text, "\"offset from the listener (x,y,z):\""), 2u);

    const outcome plain = dir.run({"--quiet", "--repeatable", "--json", "--results", dir.path() + "/p.txt"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("\"seats\""), std::string::npos);
    EXPECT_EQ(file_text(dir.path() + "/p.txt").find("Seat"), std::string::npos);
}

// Seats saved with --save-config come back from the file: the same run, the same results.
TEST(batch_seats, seats_are_saved_with_the_configuration) {
    batch_dir dir;
    std::vector<std::string> save = {"--save-config", dir.path() + "/sofa.roi", "--worst-seat"};
    save.insert(save.end(), sofa.begin(), sofa.end());
    ASSERT_EQ(dir.run(save).status, 0);
    std::vector<std::string> direct = {"--quiet", "--repeatable", "--worst-seat", "--results", dir.path() + "/a.txt"};
    direct.insert(direct.end(), sofa.begin(), sofa.end());
    ASSERT_EQ(dir.run(direct).status, 0);
    const outcome loaded =
        dir.run({"--quiet", "--repeatable", "--config", dir.path() + "/sofa.roi", "--results", dir.path() + "/b.txt"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(file_text(dir.path() + "/b.txt"), file_text(dir.path() + "/a.txt"));
    EXPECT_NE(file_text(dir.path() + "/a.txt").find("the worst of the listener and the seats"), std::string::npos);
}

// Seats work with several workers as one position does: one results file for 2 and 3 workers.
TEST(batch_seats, seats_with_several_workers) {
    batch_dir dir;
    std::string first;
    for (const char* jobs : {"2", "3"}) {
        std::vector<std::string> args = {"--quiet", "--repeatable", "--solutions", "4",
                                         "--jobs",  jobs,           "--results",   dir.path() + "/j.txt"};
        args.insert(args.end(), sofa.begin(), sofa.end());
        ASSERT_EQ(dir.run(args).status, 0) << jobs;
        const std::string text = file_text(dir.path() + "/j.txt");
        EXPECT_NE(text.find("\"Seat 02 error parameter\""), std::string::npos);
        if (first.empty())
            first = text;
        else
            EXPECT_EQ(text, first) << "--jobs " << jobs;
    }
}

// A seat that leaves the room somewhere in the listener's box, a ninth seat and an offset
// that is no point are refused with status 2, naming the seat or the option.
TEST(batch_seats, bad_seats_are_refused) {
    batch_dir dir;
    struct refusal {
        std::vector<std::string> args;
        const char* says;
    };
    std::vector<std::string> nine;
    for (int k = 0; k < 9; ++k) {
        nine.push_back("--seat");
        nine.push_back("0,0.1,0");
    }
    const refusal cases[] = {
        {{"--seat", "0,0.6,0", "--seat", "0,3,0"}, "--seat 2: Seat 2 (0, 3, 0) leaves the room (y)"},
        {{"--seat", "0,0,-2"}, "--seat 1: Seat 1"},
        {{"--seat", "0,0.6"}, "--seat 0,0.6"},
        {nine, "more than 8 times"},
    };
    for (const refusal& c : cases) {
        const outcome o = dir.run(c.args);
        EXPECT_EQ(o.status, 2) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

}  // namespace
}  // namespace tessaly
