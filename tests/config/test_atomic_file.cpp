// The atomic writer: complete replacement or nothing, links and permissions kept, non-files
// refused, nothing written where the kernel would not open the name for writing, in place only
// where the folder takes no new file.
#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "config/atomic_file.h"
#include "config/file_reader.h"
#include "file_faults.h"
#include "named_case.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::names_in;
using test::PrintTo;
using test::read_file;
using test::temp_directory;
using test::write_file;

int entries_in(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// A new file is created with the content; an existing one is replaced by a new file (a new
// inode) that keeps its permission bits, and nothing else is left in the folder.
TEST(write_file_atomically, creates_and_replaces) {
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
TEST(write_file_atomically, writes_through_links) {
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
TEST(write_file_atomically, refuses_what_is_not_a_file) {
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
TEST(write_file_atomically, failed_write_leaves_the_earlier_file) {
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
TEST(write_file_atomically, missing_folder) {
    temp_directory dir;
    std::string problem;
    EXPECT_FALSE(write_file_atomically(dir.file("none/f"), "x", &problem));
    EXPECT_EQ(problem, "Can not write " + dir.file("none/f") + ": No such file or directory");
    EXPECT_EQ(entries_in(dir.path()), 0);
}

// Where the folder takes no new file, a file the user may write is written in place (same
// inode, new content, cut to the new length); a new file cannot be made there at all.
TEST(write_file_atomically, in_place_where_the_folder_is_closed) {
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

// A save that fails leaves no file of its own making: the file that the opening created, by
// its name or through a link to a name not there yet, goes again, and the link stays.
TEST(write_file_atomically, failed_save_removes_the_file_it_made) {
    temp_directory dir;
    ASSERT_EQ(::symlink("made", dir.file("to-made").c_str()), 0);
    const struct {
        const char* written;
        std::set<std::string> left;
    } rows[] = {
        {"new", {"to-made"}},
        {"to-made", {"to-made"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        std::string problem;
        bool written = true;
        {
            test::file_size_limit limit(100);
            written = write_file_atomically(dir.file(row.written), std::string(1000, 'n'), &problem);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(problem, "Can not write " + dir.file(row.written) + ": File too large");
        EXPECT_EQ(names_in(dir.path()), row.left);
    }
}

// The user whose permissions a case meets: this process, or "nobody" when the tests run as
// root (whom no permission stops).
uid_t acting_uid() { return ::geteuid() == 0 ? test::nobody_uid : ::geteuid(); }

// Another user, who plants links and files in the shared folder.
constexpr uid_t planter_uid = 12345;

// A kernel rule for sticky, world-writable folders as /proc/sys/fs shows it; 0 (off) where
// it cannot be read.
int kernel_rule(const std::string& name) {
    const file_read setting = read_regular_file("/proc/sys/fs/" + name, 64);
    int value = 0;
    if (setting.status == file_read_status::ok)
        std::from_chars(setting.bytes.data(), setting.bytes.data() + setting.bytes.size(), value);
    return value;
}

struct permit_row {
    const char* name;
    const char* written;             // the name saved to, in the test folder
    const char* guarded;             // the file that shows whether the save went through
    const char* guarded_afterwards;  // its content afterwards; nullptr: it must not exist
    bool refused;                    // "Permission denied", else saved
    const char* rule;                // the kernel rule the case needs on, or nullptr
    bool planted;                    // needs another user's entry, which only root can plant
};

// "home" belongs to the acting user, with notes, a file of mode 0444 and a link to it;
// "shared" is sticky and world-writable, and holds the acting user's own dangling link and,
// when root can arrange it, a link to the notes, a dangling link into home and a file of mode
// 0666, all three the planter's.
class write_permits : public ::testing::TestWithParam<permit_row> {
protected:
    void SetUp() override {
        const bool root = ::geteuid() == 0;
        if (GetParam().planted && !root)
            GTEST_SKIP() << "only root can plant another user's link or file; run as root to cover this case";
        if (GetParam().rule != nullptr && kernel_rule(GetParam().rule) < 1)
            GTEST_SKIP() << "fs." << GetParam().rule << " is off on this machine: the kernel itself allows this";
        test::open_path_to(dir_.path());
        std::filesystem::create_directory(dir_.file("home"));
        std::filesystem::create_directory(dir_.file("shared"));
        ASSERT_EQ(::chmod(dir_.file("shared").c_str(), 01777), 0);
        test::write_file(dir_.file("home/notes"), "notes");
        test::write_file(dir_.file("home/ro.roi"), "kept");
        ASSERT_EQ(::chmod(dir_.file("home/ro.roi").c_str(), 0444), 0);
        ASSERT_EQ(::symlink("ro.roi", dir_.file("home/to-ro").c_str()), 0);
        ASSERT_EQ(::symlink(dir_.file("home/mine.roi").c_str(), dir_.file("shared/mine.roi").c_str()), 0);
        if (root) {
            for (const char* name : {"home", "home/notes", "home/ro.roi", "home/to-ro", "shared/mine.roi"})
                ASSERT_EQ(::lchown(dir_.file(name).c_str(), acting_uid(), acting_uid()), 0) << name;
            ASSERT_EQ(::symlink(dir_.file("home/notes").c_str(), dir_.file("shared/x.roi").c_str()), 0);
            ASSERT_EQ(::symlink(dir_.file("home/new.roi").c_str(), dir_.file("shared/y.roi").c_str()), 0);
            test::write_file(dir_.file("shared/z.roi"), "theirs");
            ASSERT_EQ(::chmod(dir_.file("shared/z.roi").c_str(), 0666), 0);
            for (const char* name : {"shared/x.roi", "shared/y.roi", "shared/z.roi"})
                ASSERT_EQ(::lchown(dir_.file(name).c_str(), planter_uid, planter_uid), 0) << name;
        }
    }

    test::temp_directory dir_;
};

// The save goes exactly where the kernel lets the user open the name for writing: a link or
// file planted by another user in a sticky folder, and a file of mode 0444 however it is
// named, are refused with the system's reason and left as they were, with nothing left
// beside them; the user's own link in the same sticky folder is still followed.
TEST_P(write_permits, save_only_where_the_kernel_opens_for_writing) {
    const permit_row& row = GetParam();
    const std::string path = dir_.file(row.written);
    const std::set<std::string> home_before = names_in(dir_.file("home"));
    const std::set<std::string> shared_before = names_in(dir_.file("shared"));
    const auto save = [&] {
        std::string problem;
        return write_file_atomically(path, "new", &problem) ? std::string("saved") : problem;
    };
    const std::optional<std::string> outcome = ::geteuid() == 0 ? test::as_nobody(save) : save();
    EXPECT_EQ(outcome, row.refused ? "Can not write " + path + ": Permission denied" : "saved");

    const std::string guarded = dir_.file(row.guarded);
    if (row.guarded_afterwards == nullptr)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(guarded)));
    else
        EXPECT_EQ(test::read_file(guarded), row.guarded_afterwards);
    std::set<std::string> home_after = names_in(dir_.file("home"));
    if (!row.refused) home_after.erase(std::filesystem::path(guarded).filename().string());
    EXPECT_EQ(home_after, home_before);
    EXPECT_EQ(names_in(dir_.file("shared")), shared_before);
}

INSTANTIATE_TEST_SUITE_P(
    cases, write_permits,
    ::testing::Values(
        permit_row{"planted_link", "shared/x.roi", "home/notes", "notes", true, "protected_symlinks", true},
        permit_row{"planted_dangling_link", "shared/y.roi", "home/new.roi", nullptr, true, "protected_symlinks", true},
        permit_row{"planted_file", "shared/z.roi", "shared/z.roi", "theirs", true, "protected_regular", true},
        permit_row{"read_only_file", "home/ro.roi", "home/ro.roi", "kept", true, nullptr, false},
        permit_row{"link_to_read_only_file", "home/to-ro", "home/ro.roi", "kept", true, nullptr, false},
        permit_row{"own_link_in_sticky_folder", "shared/mine.roi", "home/mine.roi", "new", false, nullptr, false}),
    [](const ::testing::TestParamInfo<permit_row>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
