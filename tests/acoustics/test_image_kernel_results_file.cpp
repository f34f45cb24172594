// The built tessaly-batch with each image kernel named in TESSALY_IMAGE_KERNEL: the results
// file of a run does not depend on the kernel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "acoustics/image_response_builder.h"
#include "app/batch_process.h"
#include "config/configuration_file.h"

namespace tessaly {
namespace {

// The kernel the program is started with, for the life of the object; none named, the
// program's own choice.
class kernel_in_environment {
public:
    explicit kernel_in_environment(const char* kernel) {
        if (kernel != nullptr) setenv("TESSALY_IMAGE_KERNEL", kernel, 1);
    }
    ~kernel_in_environment() { unsetenv("TESSALY_IMAGE_KERNEL"); }
    kernel_in_environment(const kernel_in_environment&) = delete;
    kernel_in_environment& operator=(const kernel_in_environment&) = delete;
};

std::string results_with(const batch_dir& dir, const char* kernel, const std::vector<std::string>& settings,
                         const std::string& file) {
    const kernel_in_environment chosen(kernel);
    std::vector<std::string> args{"--repeatable", "--quiet", "--results", dir.path() + "/" + file};
    args.insert(args.end(), settings.begin(), settings.end());
    const outcome o = dir.run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return file_text(dir.path() + "/" + file);
}

struct run_case {
    const char* name;
    std::vector<std::string> settings;
    // The default configuration in a room of these dimensions, when given.
    std::vector<float> room;
};

// The case's settings, with a configuration file of its room written first when it has one.
std::vector<std::string> settings_of(const batch_dir& dir, const run_case& c) {
    std::vector<std::string> settings = c.settings;
    if (c.room.empty()) return settings;
    const std::string path = dir.path() + "/room.roi";
    EXPECT_EQ(dir.run({"--save-config", path}).status, 0);
    configuration_file_data data;
    EXPECT_EQ(load_configuration_file(path, data), load_result::ok);
    for (int axis = 0; axis < 3; ++axis) data.room.room_dimensions[axis] = c.room[axis];
    EXPECT_TRUE(save_configuration_file(path, data));
    settings.insert(settings.end(), {"--config", path});
    return settings;
}

class kernel_results_file : public ::testing::TestWithParam<run_case> {};

// The default run's results file, a frequency-based run's and those of other searches and
// rooms are the portable kernel's byte for byte, with the kernel the program chooses itself
// and with every vector kernel the processor runs. (In the smaller room a kernel whose
// amplitudes differ from the portable ones in the last bits moves a loudspeaker by 1 mm.)
TEST_P(kernel_results_file, is_the_portable_kernels) {
    batch_dir dir;
    const std::vector<std::string> settings = settings_of(dir, GetParam());
    const std::string portable = results_with(dir, "portable", settings, "portable.txt");
    ASSERT_FALSE(portable.empty());
    EXPECT_EQ(results_with(dir, nullptr, settings, "chosen.txt"), portable);
    for (const auto variant : {image_kernel_variant::avx2, image_kernel_variant::avx512}) {
        if (!processor_runs(variant)) continue;
        const std::string name = image_kernel_name(variant);
        EXPECT_EQ(results_with(dir, name.c_str(), settings, name + ".txt"), portable) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    runs, kernel_results_file,
    ::testing::Values(run_case{"default", {}, {}}, run_case{"frequency_based", {"--frequency-based"}, {}},
                      run_case{"eight_confirmed_extreme", {"--solutions", "8", "--confirm", "--extreme"}, {}},
                      run_case{"smaller_room", {"--solutions", "5"}, {4.6f, 4.0f, 2.5f}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
