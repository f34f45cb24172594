// The atomic writer: complete replacement or nothing, links and permissions kept, non-files
// refused, in place only where the folder takes no new file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "config/atomic_file.h"
#include "file_faults.h"
#include "temp_directory.h"

namespace tessaly {
namespace {

using test::read_file;
using test::temp_directory;
using test::write_file;

int entries_in(const std::filesystem::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

ino_t inode_of(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// A new file is created with the content; an existing one is replaced by a new file (a new
// inode) that keeps its permission bits, and nothing else is left in the folder.
TEST(write_file_atomically, creates_and_replaces)
{
    temp_directory dir;
    const std::string path = dir.file("f");
    ASSERT_TRUE(write_file_atomically(path, "first"));
    EXPECT_EQ(read_file(path), "first");

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t before = inode_of(path);
    ASSERT_TRUE(write_file_atomically(path, "second, longer"));
    EXPECT_EQ(read_file(path), "second, longer");
    EXPECT_NE(inode_of(path), before);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries_in(dir.path()), 1);
}

// A link, relative or absolute, chained or leading to a name not yet made, stays a link and
// the file it leads to gets the content.
TEST(write_file_atomically, writes_through_links)
{
    temp_directory dir;
    std::filesystem::create_directory(dir.file("sub"));
    write_file(dir.file("sub/real"), "old");
    ASSERT_EQ(::symlink("sub/real", dir.file("relative").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("relative").c_str(), dir.file("chained").c_str()), 0);
    ASSERT_EQ(::symlink("sub/new", dir.file("dangling").c_str()), 0);

    ASSERT_TRUE(write_file_atomically(dir.file("chained"), "through two links"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("chained")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("relative")));
    EXPECT_EQ(read_file(dir.file("sub/real")), "through two links");

    ASSERT_TRUE(write_file_atomically(dir.file("dangling"), "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling")));
    EXPECT_EQ(read_file(dir.file("sub/new")), "made");
}

// A folder, a FIFO or a device in the target's place is refused and stays what it was.
TEST(write_file_atomically, refuses_what_is_not_a_file)
{
    temp_directory dir;
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.file("to-null").c_str()), 0);
    const struct {
        std::string path;
        const char* kind;
    } rows[] = {
        {dir.file("folder"), "a folder"},
        {dir.file("fifo"), "a FIFO"},
        {dir.file("to-null"), "a device"},
        {"/dev/full", "a device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string problem;
        EXPECT_FALSE(write_file_atomically(row.path, "x", &problem));
        EXPECT_EQ(problem, row.path + " is " + row.kind + ", not a file");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(entries_in(dir.path()), 3);
}

// A write that fails part way (a file-size limit) leaves the earlier file byte for byte and
// no temporary file beside it.
TEST(write_file_atomically, failed_write_leaves_the_earlier_file)
{
    temp_directory dir;
    const std::string path = dir.file("f");
    const std::string earlier(300, 'e');
    write_file(path, earlier);
    std::string problem;
    bool written = true;
    {
        test::file_size_limit limit(100);
        written = write_file_atomically(path, std::string(1000, 'n'), &problem);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(problem, "Can not write " + path + ": File too large");
    EXPECT_EQ(read_file(path), earlier);
    EXPECT_EQ(entries_in(dir.path()), 1);
}

// A missing folder is reported and nothing is made.
TEST(write_file_atomically, missing_folder)
{
    temp_directory dir;
    std::string problem;
    EXPECT_FALSE(write_file_atomically(dir.file("none/f"), "x", &problem));
    EXPECT_EQ(problem, "Can not write " + dir.file("none/f") + ": No such file or directory");
    EXPECT_EQ(entries_in(dir.path()), 0);
}

// Where the folder takes no new file, a file the user may write is written in place (same
// inode, new content, cut to the new length); a new file cannot be made there at all.
TEST(write_file_atomically, in_place_where_the_folder_is_closed)
{
    temp_directory dir;
    std::filesystem::create_directory(dir.file("closed"));
    const std::string path = dir.file("closed/f");
    write_file(path, std::string(50, 'o'));
    const ino_t before = inode_of(path);
    EXPECT_TRUE(test::with_folder_closed(dir.file("closed"), path, [&] { return write_file_atomically(path, "new"); }));
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(inode_of(path), before);
    EXPECT_EQ(entries_in(dir.file("closed")), 1);

    EXPECT_FALSE(test::with_folder_closed(dir.file("closed"), path,
                                          [&] { return write_file_atomically(dir.file("closed/other"), "x"); }));
    EXPECT_EQ(entries_in(dir.file("closed")), 1);
}

}  // namespace
}  // namespace tessaly
