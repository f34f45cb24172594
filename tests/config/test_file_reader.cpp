// The reader of outside files: regular files only, never more than a cap.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>

#include "config/file_reader.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::temp_directory;
using test::write_file;

// A regular file is read whole when it fits the cap.
TEST(read_regular_file, reads_a_file_within_the_cap) {
    temp_directory dir;
    write_file(dir.file("a"), "abc\n");
    const file_read r = read_regular_file(dir.file("a"), 4);
    EXPECT_EQ(r.status, file_read_status::ok);
    EXPECT_EQ(r.bytes, "abc\n");
    EXPECT_FALSE(r.more_follows);
    EXPECT_TRUE(r.problem.empty());
}

// Of a longer file the first cap bytes are read, and the reader says that more follow; a
// file of no bytes reads as empty.
TEST(read_regular_file, stops_at_the_cap) {
    temp_directory dir;
    write_file(dir.file("long"), std::string(100000, 'x') + "end");
    const file_read r = read_regular_file(dir.file("long"), 100000);
    EXPECT_EQ(r.status, file_read_status::ok);
    EXPECT_EQ(r.bytes, std::string(100000, 'x'));
    EXPECT_TRUE(r.more_follows);

    write_file(dir.file("empty"), "");
    const file_read e = read_regular_file(dir.file("empty"), 10);
    EXPECT_EQ(e.status, file_read_status::ok);
    EXPECT_TRUE(e.bytes.empty());
    EXPECT_FALSE(e.more_follows);
}

// A link to a regular file is read as that file.
TEST(read_regular_file, follows_a_link) {
    temp_directory dir;
    write_file(dir.file("real"), "data");
    ASSERT_EQ(::symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
    EXPECT_EQ(read_regular_file(dir.file("link"), 100).bytes, "data");
}

// A name that leads nowhere cannot be opened; errno and the message say why.
TEST(read_regular_file, missing_file) {
    temp_directory dir;
    const file_read r = read_regular_file(dir.file("none"), 100);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(r.status, file_read_status::cannot_open);
    EXPECT_EQ(r.problem, "Can not open " + dir.file("none") + ": No such file or directory");
}

struct not_a_file_case {
    const char* name;
    const char* kind;
};

// A folder, a FIFO without a writer and an endless device are refused at once, by name.
TEST(read_regular_file, refuses_what_is_not_a_file) {
    temp_directory dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } rows[] = {
        {dir.path().string(), "a folder"},
        {dir.file("fifo"), "a FIFO"},
        {"/dev/zero", "a device"},
        {"/dev/null", "a device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const file_read r = read_regular_file(row.path, 1024);
        EXPECT_EQ(r.status, file_read_status::not_a_file);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_EQ(r.problem, row.path + " is " + row.kind + ", not a file");
    }
}

}  // namespace
}  // namespace tessaly
