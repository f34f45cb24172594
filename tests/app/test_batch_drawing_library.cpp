// tessaly-batch keeps Qt out of its process until it draws: the executable names no Qt
// library, and the drawing library is found in lib/tessaly beside the executable's folder
// and nowhere else.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/batch_process.h"

namespace tessaly {
namespace {

const std::string drawing_library_path = std::string(TESSALY_BIN_DIR) + "/../lib/tessaly/libtessaly_batch_drawing.so";

// The DT_NEEDED entries of a 64-bit ELF file, read from its dynamic section and the string
// table that section links to.
std::vector<std::string> needed_libraries(const std::string& path) {
    const std::string bytes = file_text(path);
    std::vector<std::string> names;
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header) return names;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
    const auto section = [&](size_t index) {
        Elf64_Shdr s{};
        const size_t at = header.e_shoff + index * sizeof s;
        if (index < header.e_shnum && at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = dynamic.sh_offset;
             at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size && at + sizeof(Elf64_Dyn) <= bytes.size();
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            if (entry.d_tag != DT_NEEDED || strings.sh_offset + entry.d_un.d_val >= bytes.size()) continue;
            names.emplace_back(bytes.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return names;
}

bool names_qt(const std::vector<std::string>& libraries) {
    for (const std::string& name : libraries)
        if (name.rfind("libQt", 0) == 0) return true;
    return false;
}

// A copy of the executable in bin/ of the batch directory, alone or with the drawing library
// in lib/tessaly/ beside it.
std::string copy_program(const batch_dir& dir, bool with_library) {
    const std::string folder = dir.path() + "/bin";
    mkdir(folder.c_str(), 0700);
    const std::string program = folder + "/tessaly-batch";
    write_file(program, file_text(batch_program_path));
    chmod(program.c_str(), 0700);
    const std::string library_folder = dir.path() + "/lib/tessaly";
    if (with_library && mkdir((dir.path() + "/lib").c_str(), 0700) == 0 && mkdir(library_folder.c_str(), 0700) == 0)
        write_file(library_folder + "/libtessaly_batch_drawing.so", file_text(drawing_library_path));
    return program;
}

// The executable needs no Qt library at start; the drawing library does, which shows the
// entries are really read.
TEST(batch_drawing_library, only_the_drawing_library_needs_qt) {
    const std::vector<std::string> program = needed_libraries(batch_program_path);
    ASSERT_FALSE(program.empty());
    EXPECT_FALSE(names_qt(program));
    EXPECT_TRUE(names_qt(needed_libraries(drawing_library_path)));
}

// Without the drawing library in its tree the tool still runs and evaluates, and refuses a
// picture and a printout with status 5 naming the library it looked for, before any run; a
// copy of the library in the working directory or beside the executable is not taken instead.
TEST(batch_drawing_library, missing_library_refuses_pictures_only) {
    batch_dir dir;
    dir.copy_from_run_directory("colors.ini");
    dir.copy_from_run_directory("names.ini");
    write_file(dir.path() + "/libtessaly_batch_drawing.so", file_text(drawing_library_path));
    dir.use_program(copy_program(dir, false));
    write_file(dir.path() + "/bin/libtessaly_batch_drawing.so", file_text(drawing_library_path));
    const std::string looked_for = dir.path() + "/lib/tessaly/libtessaly_batch_drawing.so";

    const outcome evaluated = dir.run({"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--quiet"});
    EXPECT_EQ(evaluated.status, 0) << evaluated.err;

    const outcome picture = dir.run({"--view", "98", "--output", "start.png"});
    EXPECT_EQ(picture.status, 5);
    EXPECT_NE(picture.err.find("cannot load the drawing library " + looked_for), std::string::npos) << picture.err;
    struct stat st {};
    EXPECT_NE(stat((dir.path() + "/start.png").c_str(), &st), 0);

    const outcome printout = dir.run({"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--quiet", "--print", "out.pdf"});
    EXPECT_EQ(printout.status, 5);
    EXPECT_NE(printout.err.find("cannot load the drawing library " + looked_for), std::string::npos) << printout.err;

    // A run that wants a picture is refused before it starts: no results file is written.
    const outcome run =
        dir.run({"--repeatable", "--quiet", "--results", "res.txt", "--view", "302", "--output", "room.png"});
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.err.find("cannot load the drawing library " + looked_for), std::string::npos) << run.err;
    EXPECT_NE(stat((dir.path() + "/res.txt").c_str(), &st), 0) << "the run went ahead";
}

// With the library copied into the moved tree, pictures are drawn again: it is found
// through the executable's own directory, not the build's.
TEST(batch_drawing_library, library_in_a_moved_tree_draws) {
    batch_dir dir;
    dir.copy_from_run_directory("colors.ini");
    dir.copy_from_run_directory("names.ini");
    dir.use_program(copy_program(dir, true));
    const outcome picture = dir.run({"--view", "98", "--output", "start.png", "--size", "320x240"});
    ASSERT_EQ(picture.status, 0) << picture.err;
    EXPECT_FALSE(file_text(dir.path() + "/start.png").empty());
}

}  // namespace
}  // namespace tessaly
