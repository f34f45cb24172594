// The header of the results file for the default stereo pair, line by line; blank lines
// hold one space. Shared by the writer's tests and the batch tool's end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace tessaly::testing {

inline const std::vector<std::string> expected_default_header = {
    "\"Optimization of loudspeaker position.\"",
    "\"Results file.\"",
    "\"Texts are in double quotes; items are separated by commas.\"",
    " ",
    "\"Configuration\"",
    " ",
    "\"Room dimensions (x,y,z): \", 5.791, 4.267, 3.048",
    "\"Listener limits:\"",
    "\"between\", 2.438, 2.134, 1.140,\"and\", 4.267, 2.134, 1.140",
    "\"Number of independent loudspeakers\",   1",
    "\"Number of dependent loudspeakers\",   1",
    "\"Independent loudspeaker\",   1,\"limits:\"",
    "\"between\", 0.914, 0.610, 0.305,\"and\", 1.829, 1.219, 0.305",
    "\"Dependent loudspeaker\", 1,\"position\"",
    "\"mirrors position of independent loudspeaker\",   1,\" in the Y-axis\"",
    "\"- mirror imaging about room center\"",
    " ",
    "\"Stereo ratio for independent loudspeaker 1 between\", 0.880, 1.330",
    " ",
    "\"Minimum distance from listener to any loudspeaker : \", 0.610",
    " ",
    "\"Error parameter weightings for spectra (%)\"",
    "\"short term\", 50,\"long term\", 50",
    " ",
};

}  // namespace tessaly::testing
