// The default stereo pair evaluated at a few arrangements, for the printing tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "optimizer/evaluation_pass.h"
#include "optimizer/evaluation_test_engine.h"
#include "print/print_job.h"

namespace tessaly::testing {

// The default stereo pair evaluated at a few arrangements, so that every view has something
// to draw: spectra, reflection points and an error history long enough for its graph.
struct evaluated_run {
    evaluation_engine engine;
    room_configuration record{};
    speaker_name_list names{};
    int32_t solutions_found = 1;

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
    }

    print_sources sources(int32_t wizard_used = 0, bool results = true) const {
        print_sources s;
        s.results = &engine.shared.results;
        s.solutions_found = &solutions_found;
        s.record = &record;
        s.names = &names;
        s.settings = &engine.e->settings;
        s.wizard_used = wizard_used;
        s.results_available = results;
        s.configuration_file = "/home/listener/room.roi";
        return s;
    }
};

}  // namespace tessaly::testing
