// tessaly-batch finds ls_room.ini along the order of the data files without --data-dir: the
// working directory, the user's folder, then share/tessaly beside an installed copy of the
// tool, so an installed tool runs from any folder; --data-dir alone is searched when given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

const char* const evaluate[] = {"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--quiet"};

// An installed tree inside the batch directory: prefix/bin/tessaly-batch and its data folder
// prefix/share/tessaly, with the working directory and the user's folder beside them, each
// without a start-up file until a case puts one there.
class installed_tree {
public:
    installed_tree() {
        std::remove((dir.path() + "/ls_room.ini").c_str());
        for (const char* f : {"/prefix", "/prefix/bin", "/prefix/share", "/prefix/share/tessaly", "/work", "/xdg",
                              "/xdg/tessaly", "/given"})
            mkdir((dir.path() + f).c_str(), 0700);
        const std::string program = dir.path() + "/prefix/bin/tessaly-batch";
        write_file(program, file_text(batch_program_path));
        chmod(program.c_str(), 0700);
        dir.use_program(program);
        dir.start_in(work());
        dir.set_in_program("XDG_CONFIG_HOME", dir.path() + "/xdg");
    }
    std::string work() const { return dir.path() + "/work/"; }
    std::string user() const { return dir.path() + "/xdg/tessaly/"; }
    std::string installed() const { return dir.path() + "/prefix/share/tessaly/"; }
    std::string given() const { return dir.path() + "/given/"; }
    void put_startup_file(const std::string& folder, bool usable) const {
        write_file(folder + "ls_room.ini",
                   usable ? file_text(std::string(TESSALY_RUN_DIR) + "/ls_room.ini") : std::string("not numbers\n"));
    }
    outcome run(bool with_data_dir) {
        std::vector<std::string> args(std::begin(evaluate), std::end(evaluate));
        if (with_data_dir) args.insert(args.end(), {"--data-dir", given()});
        return dir.run(args);
    }

    batch_dir dir;
};

enum class rung { work, user, installed, given };

struct order_case {
    const char* name;
    std::vector<std::pair<rung, bool>> files;  // where a start-up file is, and whether it is usable
    bool with_data_dir;
    std::optional<rung> read_from;  // none: found nowhere
};

const order_case order_cases[] = {
    {"installed_copy_runs_from_any_folder", {{rung::installed, true}}, false, rung::installed},
    {"user_folder_before_installed", {{rung::user, false}, {rung::installed, true}}, false, rung::user},
    {"working_directory_first", {{rung::work, true}, {rung::user, false}, {rung::installed, false}}, false, rung::work},
    {"data_dir_alone", {{rung::given, false}, {rung::work, true}}, true, rung::given},
    {"data_dir_lacking_it", {{rung::work, true}}, true, std::nullopt},
    {"nowhere", {}, false, std::nullopt},
};

std::string folder_of(const installed_tree& t, rung r) {
    switch (r) {
        case rung::work:
            return t.work();
        case rung::user:
            return t.user();
        case rung::installed:
            return t.installed();
        case rung::given:
            return t.given();
    }
    return {};
}

// The first folder of the order that holds the file is the one used, whether its file is
// good (the evaluation runs) or not (the message names that folder); a file found nowhere is
// told with every folder searched.
TEST(batch_data_files, startup_file_along_the_order) {
    for (const order_case& c : order_cases) {
        SCOPED_TRACE(c.name);
        installed_tree t;
        bool usable = false;
        for (const auto& [where, good] : c.files) {
            t.put_startup_file(folder_of(t, where), good);
            if (c.read_from && where == *c.read_from) usable = good;
        }
        const outcome o = t.run(c.with_data_dir);
        if (!c.read_from) {
            const std::string searched =
                c.with_data_dir ? t.given() : t.work() + ", " + t.user() + ", " + t.installed();
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.err, "tessaly-batch: Can not find or read file ls_room.ini (folders searched: " + searched +
                                 "): use --data-dir to name the directory that holds it\n");
        } else if (usable) {
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(o.out.rfind("Error parameter: ", 0), 0u) << o.out;
        } else {
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.err.rfind("tessaly-batch: Can not use the start-up file ls_room.ini in " +
                                      folder_of(t, *c.read_from) + ": ",
                                  0),
                      0u)
                << o.err;
        }
    }
}

}  // namespace
}  // namespace tessaly
