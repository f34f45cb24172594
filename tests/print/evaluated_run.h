// The default stereo pair evaluated at a few arrangements, for the printing tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "optimizer/evaluation_pass.h"
#include "optimizer/evaluation_test_engine.h"
#include "print/print_job.h"
#include "views/view_sources.h"

namespace tessaly::testing {

// The default stereo pair evaluated at a few arrangements, so that every view has something
// to draw: spectra, reflection points and an error history long enough for its graph.
struct evaluated_run {
    evaluation_engine engine;
    room_configuration record{};
    speaker_name_list names{};
    int32_t solutions_found = 1;
    // What the pages read, copied once the arrangements are evaluated.
    view_sources sources{};

    evaluated_run() {
        copy_configuration_from_engine(*engine.e, record);
        const float arrangements[][6] = {{1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f},
                                         {1.1f, 0.8f, 0.4f, 3.2f, 2.1335f, 1.1f},
                                         {0.9f, 1.0f, 0.5f, 3.4f, 2.1335f, 1.2f},
                                         {1.2f, 1.1f, 0.35f, 3.1f, 2.1335f, 1.0f},
                                         {1.0f, 1.2f, 0.45f, 3.5f, 2.1335f, 1.15f}};
        for (const auto& a : arrangements) {
            float v[6];
            std::copy(a, a + 6, v);
            float error = 0;
            EXPECT_EQ(evaluate_arrangement(*engine.e, error, v, 6), 0);
        }
        sources.results = engine.shared.results;
        sources.solutions_found = solutions_found;
        sources.record = record;
        sources.names = names;
        sources.settings = engine.e->settings;
    }

    print_request request(int32_t wizard_used = 0, bool results = true) const {
        return print_request{wizard_used, results, "/home/listener/room.roi"};
    }
};

}  // namespace tessaly::testing
