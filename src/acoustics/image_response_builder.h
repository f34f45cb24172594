// The fast image-source impulse response: the samples of the arrival list without the list.
#pragma once

#include <cstdint>
#include <vector>

#include "acoustics/image_sources.h"

namespace tessaly {

// Highest image order the fast builder holds tables for: (2 * 49 + 1)^3 arrivals of one
// source already fill the arrival list.
constexpr int max_builder_image_order = 49;

// The sweep kernels of the fast builder, all with the same samples bit for bit: the portable
// one, and on x86-64 processors that have them AVX2 and AVX-512 ones.
enum class image_kernel_variant { portable, avx2, avx512 };

// The processor runs the kernel.
bool processor_runs(image_kernel_variant variant);

// The kernel's name: "portable", "avx2" or "avx512".
const char* image_kernel_name(image_kernel_variant variant);

// The kernel a builder uses unless told: the one named by the environment variable
// TESSALY_IMAGE_KERNEL if the processor runs it, else the fastest the processor runs.
image_kernel_variant default_image_kernel();

// Fast path: builds the same impulse response as add_image_sources followed by
// build_impulse_response, without the arrival list: every arrival lands in the same sample,
// and the sample values agree to float rounding. Per-axis image distances and factors are
// computed once per source and order; allocates only in its constructor (for up to
// max_sources sources).
class image_response_builder {
public:
    // A kernel the processor does not run is replaced by the portable one.
    explicit image_response_builder(image_kernel_variant kernel = default_image_kernel());
    // Starts an evaluation: clears re/im[1..n]. max_order is at most max_builder_image_order
    // and n at most max_long_samples.
    void begin(const room_acoustics& room, int max_order, float dt, int n, float re[], float im[]);
    // Adds one source. Its arrivals are placed by finish: the time origin (sample 1) is the
    // earliest direct sound of all the evaluation's sources.
    void add_source(const float source[3], const float listener[3], int polarity, float level_db);
    // Places every source's arrivals and writes the response into re[1..n], applying the
    // time-based fade when asked; returns `last` as build_impulse_response does.
    int finish(bool time_based);

private:
    struct pending_source {
        float source[3];
        float listener[3];
        int polarity;
        float level_db;
    };
    void place_source(const pending_source& p);
    void set_axis(int axis, float source, float listener);
    void set_cell_order();
    void set_factors();
    void set_cells();
    // Rounds the waiting ties exactly and moves them to their samples; returns the latest
    // sample a tie went to, 0 if none.
    int place_ties();

    // Per axis, images in lattice order (order 0; then per order series A, series B): squared
    // distance component in m^2 and in samples^2, and sqrt of the absorption factor.
    std::vector<float> component_sq_[3];
    std::vector<float> sample_sq_[3];
    std::vector<float> amplitude_factor_[3];
    // The (y, z) images of one source as one flat array of cells, row a and column b holding
    // the y image row_y_[a] and the z image column_z_[b] (both in a fixed shuffled order),
    // padded to whole vectors: summed squared components in samples^2 and product of the
    // factors.
    std::vector<uint16_t> row_y_, column_z_;
    std::vector<float> row_scratch_;  // one row's z terms in column order
    int cell_order_ = -1;             // image order the cell order was made for
    // The absorption factors depend on the room and the order only: they are kept between
    // evaluations while both stay the same.
    float factor_absorption_[3][2] = {};
    int factor_order_ = -1;
    std::vector<float> cell_sq_;
    std::vector<float> cell_amplitude_;
    std::vector<int> tie_cell_;  // cells of one x image whose delay is rounded exactly
    std::vector<float> tie_amplitude_;
    std::vector<uint32_t> tie_blocks_;  // the vector kernels' notes of blocks with ties
    // Ties waiting for their exact rounding: squared components (m^2) per axis, amplitude,
    // and the position found.
    static constexpr int tie_batch = 256;
    std::vector<float> tie_sq_[3];
    std::vector<float> tie_batch_amplitude_;
    std::vector<float> tie_position_;
    int tie_count_ = 0;
    std::vector<float> sums_;  // the response being built, one row per lane; sample 0 spare
    room_acoustics room_{};
    int max_order_ = 0;
    float dt_ = 0.001f;
    int n_ = 0;
    float* re_ = nullptr;
    float* im_ = nullptr;
    // Sources of the evaluation, in order, until finish places them; and the earliest
    // arrival among them, in samples (the delay of the nearest image of each source).
    std::vector<pending_source> pending_;
    float earliest_position_ = 0.0f;
    int first_sample_base_ = 1;  // sample = nint(time / dt) + base
    int last_ = 1;
    image_kernel_variant kernel_;
};

}  // namespace tessaly
