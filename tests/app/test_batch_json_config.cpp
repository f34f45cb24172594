// tessaly-batch with a configuration in the readable form: --save-config and --config choose
// it by the name, and a run from it is the run from the .roi it was converted from.
#include <gtest/gtest.h>

#include <string>

#include "app/batch_process.h"
#include "config/configuration_file.h"
#include "config/configuration_json.h"

namespace tessaly {
namespace {

// A .roi saved by the tool, converted to JSON by the tool and back, is the same file; the
// JSON holds what the .roi holds, the overrides included.
TEST(batch_json_config, roi_to_json_and_back) {
    batch_dir dir;
    const std::string roi = dir.path() + "/room.roi";
    const std::string json = dir.path() + "/room.JSON";
    const std::string back = dir.path() + "/back.roi";
    ASSERT_EQ(dir.run({"--solutions", "3", "--weights", "30", "--save-config", roi, "--quiet"}).status, 0);
    const outcome converted = dir.run({"--config", roi, "--save-config", json});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "Configuration saved to " + json + "\n");
    ASSERT_EQ(dir.run({"--config", json, "--save-config", back, "--quiet"}).status, 0);
    EXPECT_EQ(file_text(back), file_text(roi));

    configuration_file_data data{};
    ASSERT_EQ(decode_configuration_json(file_text(json), data), load_result::ok);
    EXPECT_EQ(encode_configuration(data), file_text(roi));
    EXPECT_EQ(data.settings.solutions, 3);
}

// A repeatable run from the JSON file writes the same results file as one from the .roi.
TEST(batch_json_config, same_results_file_as_the_roi) {
    batch_dir dir;
    const std::string roi = dir.path() + "/room.roi";
    const std::string json = dir.path() + "/room.json";
    ASSERT_EQ(dir.run({"--solutions", "2", "--save-config", roi, "--quiet"}).status, 0);
    ASSERT_EQ(dir.run({"--config", roi, "--save-config", json, "--quiet"}).status, 0);
    const std::string from_roi = dir.path() + "/from_roi.txt";
    const std::string from_json = dir.path() + "/from_json.txt";
    const outcome a = dir.run({"--config", roi, "--repeatable", "--quiet", "--results", from_roi});
    const outcome b = dir.run({"--config", json, "--repeatable", "--quiet", "--results", from_json});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_FALSE(file_text(from_roi).empty());
    EXPECT_EQ(file_text(from_json), file_text(from_roi));
    // The summaries differ only in the results file they name.
    EXPECT_EQ(b.out.substr(0, b.out.find("Results file:")), a.out.substr(0, a.out.find("Results file:")));
}

// A JSON file with a value the loader refuses ends with status 2, naming the file, the field
// and the reason; a .json name that holds a .roi is read as JSON and refused as such.
TEST(batch_json_config, refused_json_names_the_field) {
    batch_dir dir;
    const std::string json = dir.path() + "/room.json";
    ASSERT_EQ(dir.run({"--save-config", json, "--quiet"}).status, 0);
    configuration_file_data data{};
    ASSERT_EQ(decode_configuration_json(file_text(json), data), load_result::ok);
    data.settings.solutions = 0;
    write_file(json, encode_configuration_json(data));
    const outcome refused = dir.run({"--config", json});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "tessaly-batch: The configuration file " + json +
                               " cannot be used: run.solutions: The number of solutions 0 is outside 1 to 99\n");

    const std::string roi = dir.path() + "/room.roi";
    const std::string disguised = dir.path() + "/disguised.json";
    ASSERT_EQ(dir.run({"--save-config", roi, "--quiet"}).status, 0);
    write_file(disguised, file_text(roi));
    const outcome binary = dir.run({"--config", disguised});
    EXPECT_EQ(binary.status, 2);
    EXPECT_NE(binary.err.find("cannot be used: Not valid JSON: parse error at line 1, column 1"), std::string::npos)
        << binary.err;
}

// --help says which name gives which form, for both options.
TEST(batch_json_config, help_tells_the_forms_apart) {
    batch_dir dir;
    const outcome help = dir.run({"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  --config FILE        load a configuration file: FILE.json the readable form, any\n"
                            "                       other name a .roi;"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("as a configuration file and exit: FILE.json the readable\n"
                            "                       form (JSON, lengths in metres), any other name a .roi\n"),
              std::string::npos)
        << help.out;
}

}  // namespace
}  // namespace tessaly
