// The files a call of the built tessaly-batch names, judged before anything runs: one file in
// two roles, and an output that cannot be written, are refused with nothing run, nothing
// written and no temporary results file left.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

// Everything a picture or a printout reads, a configuration and a folder for pictures.
class paths_dir : public batch_dir {
public:
    paths_dir() {
        copy_from_run_directory("colors.ini");
        copy_from_run_directory("names.ini");
        EXPECT_EQ(run({"--save-config", file("room.roi"), "--quiet"}).status, 0);
        mkdir(file("views").c_str(), 0700);
    }
    std::string file(const std::string& name) const { return path() + "/" + name; }
    // No run began: its temporary results file would be in TMPDIR.
    bool nothing_ran() const {
        DIR* d = opendir(file("tmp").c_str());
        if (!d) return false;
        int runs = 0;
        while (const dirent* e = readdir(d)) runs += std::string(e->d_name).rfind("tsy", 0) == 0;
        closedir(d);
        return runs == 0;
    }
};

bool exists(const std::string& path) {
    struct stat s {};
    return lstat(path.c_str(), &s) == 0;
}

struct clash_case {
    const char* name;
    std::vector<std::string> args;  // relative names are in the batch directory, the program's own
    const char* first;              // the two roles, as the message names them ({dir}: the directory)
    const char* second;
    const char* untouched;  // a file that must still be as it was, or nothing made where none was
};

// Two roles that meet on one file, by the same name, another spelling of it, a link to it or
// a file not made yet, are refused with status 2 naming both, and the file is left alone.
TEST(batch_paths, one_file_in_two_roles_is_refused) {
    const clash_case cases[] = {
        {"results_over_the_configuration",
         {"--config", "room.roi", "--results", "room.roi"},
         "--config room.roi",
         "--results room.roi",
         "room.roi"},
        {"another_spelling",
         {"--config", "room.roi", "--results", "./views/../room.roi"},
         "--config room.roi",
         "--results ./views/../room.roi",
         "room.roi"},
        {"through_a_link",
         {"--config", "linked.roi", "--results", "room.roi"},
         "--config linked.roi",
         "--results room.roi",
         "room.roi"},
        {"results_over_the_start_up_file",
         {"--results", "ls_room.ini"},
         "ls_room.ini ({dir}/ls_room.ini)",
         "--results ls_room.ini",
         "ls_room.ini"},
        {"configuration_over_the_names_file",
         {"--save-config", "names.ini"},
         "names.ini ({dir}/names.ini)",
         "--save-config names.ini",
         "names.ini"},
        {"two_outputs_not_made_yet",
         {"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--view", "301", "--output", "both.pdf", "--print",
          "./both.pdf"},
         "--output both.pdf",
         "--print ./both.pdf",
         "both.pdf"},
        {"results_and_printout",
         {"--results", "same.pdf", "--print", "same.pdf"},
         "--results same.pdf",
         "--print same.pdf",
         "same.pdf"},
        {"picture_over_a_views_dir_picture",
         {"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--views-dir", "views", "--view", "302", "--output",
          "views/302-room.png"},
         "--output views/302-room.png",
         "the --views-dir picture views/302-room.png",
         "views/302-room.png"},
        {"views_dir_picture_over_the_configuration",
         {"--config", "views/304-configuration.png", "--views-dir", "views"},
         "--config views/304-configuration.png",
         "the --views-dir picture views/304-configuration.png",
         "views/304-configuration.png"},
    };
    for (const clash_case& c : cases) {
        SCOPED_TRACE(c.name);
        paths_dir dir;
        ASSERT_EQ(symlink("room.roi", dir.file("linked.roi").c_str()), 0);
        const std::string kept = dir.file(c.untouched);
        if (std::string(c.name) == "views_dir_picture_over_the_configuration") {
            ASSERT_EQ(rename(dir.file("room.roi").c_str(), kept.c_str()), 0);
        }
        const bool was_there = exists(kept);
        const std::string before = was_there ? file_text(kept) : std::string();

        const outcome o = dir.run(c.args);
        EXPECT_EQ(o.status, 2);
        std::string first = c.first;
        if (const std::size_t at = first.find("{dir}"); at != std::string::npos) first.replace(at, 5, dir.path());
        EXPECT_EQ(o.err,
                  "tessaly-batch: " + first + " and " + c.second + " are the same file: give each a file of its own\n");
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_TRUE(dir.nothing_ran());
        EXPECT_EQ(exists(kept), was_there);
        if (was_there) {
            EXPECT_EQ(file_text(kept), before);
        }
    }
}

// Updating a configuration file in place stays allowed: the overrides are saved into it.
TEST(batch_paths, configuration_saved_over_itself) {
    paths_dir dir;
    const outcome o = dir.run({"--config", "room.roi", "--save-config", "room.roi", "--solutions", "5", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.run({"--config", "room.roi", "--save-config", "copy.roi", "--quiet"}).status, 0);
    EXPECT_EQ(file_text(dir.file("copy.roi")), file_text(dir.file("room.roi")));
    EXPECT_EQ(dir.run({"--save-config", "default.roi", "--quiet"}).status, 0);
    EXPECT_NE(file_text(dir.file("default.roi")), file_text(dir.file("room.roi")))
        << "the saved file must hold the override";
}

struct target_case {
    const char* name;
    std::vector<std::string> args;
    const char* folder;  // made where the output would go
    const char* message;
};

// An output whose name is taken by a folder ends with its writer's status 5 and message
// before the run: no progress line, no temporary results file, the folder left as it was.
TEST(batch_paths, output_on_a_folder_is_refused_before_the_run) {
    const std::string evaluate = "1.2,0.8,0.305;3.0,2.1335,1.14";
    const target_case cases[] = {
        {"printout",
         {"--solutions", "1", "--print", "d.pdf"},
         "d.pdf",
         "Cannot print to d.pdf: d.pdf is a folder, not a file"},
        {"printout_of_an_evaluation",
         {"--evaluate", evaluate, "--print", "d.pdf"},
         "d.pdf",
         "Cannot print to d.pdf: d.pdf is a folder, not a file"},
        {"picture",
         {"--solutions", "1", "--view", "301", "--output", "d.png"},
         "d.png",
         "Cannot write the picture d.png: d.png is a folder, not a file"},
        {"views_dir_picture",
         {"--solutions", "1", "--views-dir", "views"},
         "views/306-grp.png",
         "Cannot write the picture views/306-grp.png: views/306-grp.png is a folder, not a file"},
        {"results",
         {"--solutions", "1", "--results", "d.txt"},
         "d.txt",
         "Cannot open the results file d.txt: Is a directory"},
        {"configuration",
         {"--save-config", "d.roi"},
         "d.roi",
         "Cannot write the configuration file d.roi: d.roi is a folder, not a file"},
    };
    for (const target_case& c : cases) {
        SCOPED_TRACE(c.name);
        paths_dir dir;
        ASSERT_EQ(mkdir(dir.file(c.folder).c_str(), 0700), 0);
        const outcome o = dir.run(c.args);
        EXPECT_EQ(o.status, 5);
        EXPECT_EQ(o.err, "tessaly-batch: " + std::string(c.message) + "\n");
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_TRUE(dir.nothing_ran());
        struct stat s {};
        EXPECT_TRUE(stat(dir.file(c.folder).c_str(), &s) == 0 && S_ISDIR(s.st_mode));
    }
}

// An output in a folder this user may not write is refused before the run with the system's
// reason; only a user other than root is refused by the permission bits.
TEST(batch_paths, output_in_a_read_only_folder_is_refused_before_the_run) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a folder of mode 0500";
    paths_dir dir;
    ASSERT_EQ(mkdir(dir.file("locked").c_str(), 0500), 0);
    const outcome o = dir.run({"--solutions", "1", "--print", "locked/p.pdf"});
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.err, "tessaly-batch: Cannot print to locked/p.pdf: Can not write locked/p.pdf: Permission denied\n");
    EXPECT_TRUE(dir.nothing_ran());
    chmod(dir.file("locked").c_str(), 0700);
}

// An empty name and an option that contradicts itself are refused before anything runs:
// no default configuration is run in place of "", no optimisation in place of saving.
TEST(batch_paths, refused_command_lines_run_nothing) {
    const std::vector<std::string> cases[] = {
        {"--config", ""},
        {"--save-config", ""},
        {"--repeatable", "--no-repeatable"},
        {"--json", "--save-config", "s.roi"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        paths_dir dir;
        const outcome o = dir.run(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("tessaly-batch: " + args[0], 0), 0u) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_TRUE(dir.nothing_ran());
        EXPECT_FALSE(exists(dir.file("s.roi")));
    }
}

}  // namespace
}  // namespace tessaly
