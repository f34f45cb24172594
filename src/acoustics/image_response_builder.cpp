// Fast path of the image-source impulse response: the same samples as the arrival list
// gives, without the list. Per axis, every image's squared distance component and the square
// root of its absorption factor are computed once per source, and the (y, z) images are
// combined once per source into a flat table of cells; each x image then sweeps that table
// with vector arithmetic and adds its arrivals straight into the response.
#include "acoustics/image_response_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>

#include "acoustics/analysis_grid.h"
#include "acoustics/image_axis.h"
#include "acoustics/image_kernels.h"
#include "acoustics/rounding.h"
#include "config/precondition.h"

namespace tessaly {

namespace {

using image_kernel::fixed_stride;
using image_kernel::lanes;
using image_kernel::padded;
using image_kernel::sweep_args;
using image_kernel::sweep_result;

// The arrival list's delay in samples, d / c / dt, from the squared components in m^2 summed
// x, then y, then z. Ties are placed by it, so that they land where the list puts them.
inline float list_position(float sq_x, float sq_y, float sq_z, float c, float dt) {
    return std::sqrt(sq_x + sq_y + sq_z) / c / dt;
}

// The time-based fade of fade_impulse_tail, cos^2((k - half - 1) pi / last) over the second
// half of the occupied samples, with the cosines from the Chebyshev recurrence
// cos((m + 1) t) = 2 cos t cos(m t) - cos((m - 1) t) in double precision instead of one cos per
// sample. It agrees with the float cosines to about one unit in the last place.
void fade_tail_by_recurrence(float re[], int last) {
    const int half = last / 2;
    const double step = 3.14159265358979323846 / static_cast<double>(last);
    const double two_cos_step = 2.0 * std::cos(step);
    double previous = std::cos(step);  // cos(-step)
    double current = 1.0;              // cos(0)
    for (int k = half + 1; k <= last; ++k) {
        const float w = static_cast<float>(current);
        re[k] = re[k] * (w * w);
        const double next = two_cos_step * current - previous;
        previous = current;
        current = next;
    }
}

}  // namespace

bool processor_runs(image_kernel_variant variant) { return image_kernel::cpu_runs(variant); }

const char* image_kernel_name(image_kernel_variant variant) {
    switch (variant) {
        case image_kernel_variant::portable:
            return "portable";
        case image_kernel_variant::avx2:
            return "avx2";
        case image_kernel_variant::avx512:
            return "avx512";
    }
    return "";
}

image_kernel_variant default_image_kernel() {
    // Fastest first.
    constexpr image_kernel_variant variants[] = {image_kernel_variant::avx512, image_kernel_variant::avx2,
                                                 image_kernel_variant::portable};
    if (const char* chosen = std::getenv("TESSALY_IMAGE_KERNEL"))
        for (const auto variant : variants)
            if (std::strcmp(chosen, image_kernel_name(variant)) == 0 && processor_runs(variant)) return variant;
    for (const auto variant : variants)
        if (processor_runs(variant)) return variant;
    return image_kernel_variant::portable;
}

image_response_builder::image_response_builder(image_kernel_variant kernel)
    : kernel_(processor_runs(kernel) ? kernel : image_kernel_variant::portable) {
    const int images = 2 * max_builder_image_order + 1;
    for (int axis = 0; axis < 3; ++axis) {
        component_sq_[axis].assign(images, 0.0f);
        sample_sq_[axis].assign(images, 0.0f);
        amplitude_factor_[axis].assign(images, 0.0f);
    }
    const int cells = padded(images * images);
    cell_sq_.assign(cells + image_kernel::spare_cells, 0.0f);
    cell_amplitude_.assign(cells + image_kernel::spare_cells, 0.0f);
    tie_cell_.assign(cells, 0);
    tie_blocks_.assign(cells / lanes + 1, 0);
    row_y_.reserve(images);
    column_z_.reserve(images);
    row_scratch_.assign(images, 0.0f);
    tie_amplitude_.assign(cells, 0.0f);
    for (auto& sq : tie_sq_) sq.assign(tie_batch, 0.0f);
    tie_batch_amplitude_.assign(tie_batch, 0.0f);
    tie_position_.assign(tie_batch, 0.0f);
    sums_.assign(static_cast<size_t>(lanes) * fixed_stride, 0.0f);
    pending_.reserve(max_sources);
}

void image_response_builder::begin(const room_acoustics& room, int max_order, float dt, int n, float re[], float im[]) {
    // The tables hold no more; the release build keeps within them by clamping.
    TESSALY_PRECONDITION(max_order >= 0 && max_order <= max_builder_image_order);
    TESSALY_PRECONDITION(n >= 0 && n <= max_long_samples);
    room_ = room;
    max_order_ = std::clamp(max_order, 0, max_builder_image_order);
    dt_ = dt;
    re_ = re;
    im_ = im;
    pending_.clear();
    last_ = 1;
    n_ = std::clamp(n, 0, max_long_samples);
    if (cell_order_ != max_order_) set_cell_order();
    bool same_factors = factor_order_ == max_order_;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            same_factors = same_factors && factor_absorption_[axis][wall] == room.wall_absorption[axis][wall];
    if (!same_factors) set_factors();
    // Each lane's row, samples 0 (the spare) to n.
    for (int lane = 0; lane < lanes; ++lane) {
        float* row = sums_.data() + static_cast<size_t>(lane) * fixed_stride;
        std::fill(row, row + n_ + 1, 0.0f);
    }
    std::fill(re + 1, re + n + 1, 0.0f);
    std::fill(im + 1, im + n + 1, 0.0f);
}

void image_response_builder::set_axis(int axis, float source, float listener) {
    const float length = room_.room_dimensions[axis];
    const float samples_per_metre = 1.0f / (room_.speed_of_sound * dt_);
    float* sq = component_sq_[axis].data();
    float* sample_sq = sample_sq_[axis].data();
    int j = 0;
    const auto put = [&](float component) {
        sq[j] = component * component;
        const float in_samples = component * samples_per_metre;
        sample_sq[j] = in_samples * in_samples;
        ++j;
    };
    for (int order = 0; order <= max_order_; ++order) {
        put(image_component(image_series::far_wall_first, order, length, source, listener));
        if (order >= 1) put(image_component(image_series::near_wall_first, order, length, source, listener));
    }
}

void image_response_builder::set_factors() {
    for (int axis = 0; axis < 3; ++axis) {
        const float* absorption = room_.wall_absorption[axis];
        float* amp = amplitude_factor_[axis].data();
        int j = 0;
        for (int order = 0; order <= max_order_; ++order) {
            amp[j++] = std::sqrt(image_factor(absorption[1], order));
            if (order >= 1) amp[j++] = std::sqrt(image_factor(absorption[0], order));
        }
    }
    const int images = 2 * max_order_ + 1;
    const float* y_amp = amplitude_factor_[1].data();
    const float* z_amp = amplitude_factor_[2].data();
    float* cell_amp = cell_amplitude_.data();
    float* row_factor = row_scratch_.data();
    for (int b = 0; b < images; ++b) row_factor[b] = z_amp[column_z_[b]];
    for (int a = 0; a < images; ++a) {
        const float y = y_amp[row_y_[a]];
        float* row = cell_amp + a * images;
        for (int b = 0; b < images; ++b) row[b] = y * row_factor[b];
    }
    int c = images * images;
    // Padding cells carry no amplitude: they add nothing.
    for (; c < padded(images * images); ++c) cell_amp[c] = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall) factor_absorption_[axis][wall] = room_.wall_absorption[axis][wall];
    factor_order_ = max_order_;
}

void image_response_builder::set_cell_order() {
    const int images = 2 * max_order_ + 1;
    // Cells in lattice order lie at nearly the same distance as their neighbours, so one
    // lane's successive arrivals would keep landing in the same sample and each addition would
    // wait for the previous one's store. The rows (y images) and the columns (z images) of
    // the table are each in a fixed shuffled order, which makes such repeats rare and keeps
    // every row a contiguous sum of one y term and the shuffled z terms.
    row_y_.resize(images);
    column_z_.resize(images);
    std::minstd_rand shuffle_source(20240611u);
    for (auto* order : {&row_y_, &column_z_}) {
        std::iota(order->begin(), order->end(), 0);
        for (int i = images - 1; i > 0; --i) {
            const int j = static_cast<int>(shuffle_source() % static_cast<unsigned>(i + 1));
            std::swap((*order)[i], (*order)[j]);
        }
    }
    cell_order_ = max_order_;
    factor_order_ = -1;  // the cell amplitudes follow the new order
}

void image_response_builder::set_cells() {
    const int images = 2 * max_order_ + 1;
    const float* y_sq = sample_sq_[1].data();
    const float* z_sq = sample_sq_[2].data();
    float* cell_sq = cell_sq_.data();
    float* row_sq = row_scratch_.data();
    for (int b = 0; b < images; ++b) row_sq[b] = z_sq[column_z_[b]];
    for (int a = 0; a < images; ++a) {
        const float y = y_sq[row_y_[a]];
        float* row = cell_sq + a * images;
        for (int b = 0; b < images; ++b) row[b] = y + row_sq[b];
    }
    int c = images * images;
    // Padding repeats the last cell's distance.
    for (; c < padded(images * images); ++c) cell_sq[c] = cell_sq[c - 1];
}

void image_response_builder::add_source(const float source[3], const float listener[3], int polarity, float level_db) {
    // Room for more would be an allocation during an evaluation.
    TESSALY_PRECONDITION(pending_.size() < static_cast<std::size_t>(max_sources));
    pending_source p{{source[0], source[1], source[2]}, {listener[0], listener[1], listener[2]}, polarity, level_db};
    // The nearest image of a source combines the smallest component of each axis, and with
    // the listener in the room it is the source itself. Its delay is found as the list finds
    // it, so that both take the same earliest arrival for sample 1.
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, source[axis], listener[axis]);
    const int images = 2 * max_order_ + 1;
    float nearest_sq[3];
    for (int axis = 0; axis < 3; ++axis)
        nearest_sq[axis] = *std::min_element(component_sq_[axis].data(), component_sq_[axis].data() + images);
    const float position = list_position(nearest_sq[0], nearest_sq[1], nearest_sq[2], room_.speed_of_sound, dt_);
    if (pending_.empty() || position < earliest_position_) earliest_position_ = position;
    pending_.push_back(p);
}

void image_response_builder::place_source(const pending_source& p) {
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, p.source[axis], p.listener[axis]);
    set_cells();
    const float* x_sq = component_sq_[0].data();
    const float* y_sq = component_sq_[1].data();
    const float* z_sq = component_sq_[2].data();
    const float c = room_.speed_of_sound;
    const float dt = dt_;
    const int base = first_sample_base_;
    const int polarity = p.polarity;
    const float level_db = p.level_db;

    // Amplitudes are formed over the distance in samples: 1 / d = (1 / q) / (c dt).
    const float samples_per_metre = 1.0f / (c * dt);
    const float source_amplitude =
        static_cast<float>(polarity) * 10.0f * std::pow(10.0f, level_db / 20.0f) * samples_per_metre;
    const int images = 2 * max_order_ + 1;
    sweep_args args{padded(images * images),
                    0.0f,
                    0.0f,
                    cell_sq_.data(),
                    cell_amplitude_.data(),
                    base,
                    n_,
                    false,
                    sums_.data(),
                    tie_cell_.data(),
                    tie_amplitude_.data(),
                    tie_blocks_.data()};
    // Delays grow with each squared component, so the nearest and the farthest image bound
    // every sample of this source; when both lie in the window no delay needs the test.
    const auto exact_sample = [&](float sq_x, float sq_y, float sq_z) {
        return nint(list_position(sq_x, sq_y, sq_z, c, dt)) + base;
    };
    const auto [x_min, x_max] = std::minmax_element(x_sq, x_sq + images);
    const auto [y_min, y_max] = std::minmax_element(y_sq, y_sq + images);
    const auto [z_min, z_max] = std::minmax_element(z_sq, z_sq + images);
    const int earliest = exact_sample(*x_min, *y_min, *z_min);
    const int latest = exact_sample(*x_max, *y_max, *z_max);
    args.all_in_window = earliest >= 1 && latest <= n_;
    int last = last_;
    if (args.all_in_window) last = std::max(last, latest);
    const int cells = images * images;
    // cell / images as a multiply by the reciprocal rounded up, exact for every cell here
    // (cell times the rounding error, below images, stays under 2^32).
    const uint64_t row_of_cell = ((uint64_t{1} << 32) + images - 1) / images;
    for (int ix = 0; ix < images; ++ix) {
        args.x_sq = sample_sq_[0][ix];
        args.x_amplitude = source_amplitude * amplitude_factor_[0][ix];
        const sweep_result swept = image_kernel::sweep(args, kernel_);
        last = std::max(last, swept.last);
        for (int t = 0; t < swept.tie_count; ++t) {
            const int cell = tie_cell_[t];
            if (cell >= cells) continue;  // padding, no amplitude
            if (tie_count_ == tie_batch) last = std::max(last, place_ties());
            // Cell a * images + b holds row a's y image and column b's z image.
            const int row = static_cast<int>((static_cast<uint64_t>(cell) * row_of_cell) >> 32);
            tie_sq_[0][tie_count_] = x_sq[ix];
            tie_sq_[1][tie_count_] = y_sq[row_y_[row]];
            tie_sq_[2][tie_count_] = z_sq[column_z_[cell - row * images]];
            tie_batch_amplitude_[tie_count_++] = tie_amplitude_[t];
        }
    }
    last = std::max(last, place_ties());
    last_ = last;
}

// Ties are rounded in batches: the square root and the two divisions of list_position are
// correctly rounded in vector form too, so the batch gives the same samples as one tie at a
// time, without waiting on each tie's divisions in turn.
int image_response_builder::place_ties() {
    const int count = tie_count_;
    tie_count_ = 0;
    const float c = room_.speed_of_sound;
    const float dt = dt_;
    const float* x = tie_sq_[0].data();
    const float* y = tie_sq_[1].data();
    const float* z = tie_sq_[2].data();
    float* position = tie_position_.data();
    for (int t = 0; t < count; ++t) position[t] = list_position(x[t], y[t], z[t], c, dt);
    float* sums = sums_.data();
    int last = 0;
    for (int t = 0; t < count; ++t) {
        const int k = nint(position[t]) + first_sample_base_;
        if (k < 1 || k > n_) continue;
        sums[k] += tie_batch_amplitude_[t];  // lane 0
        last = std::max(last, k);
    }
    return last;
}

int image_response_builder::finish(bool time_based) {
    // Sample 1 is known only once every source is in: the arrivals are placed now, source
    // after source in the order they came, as the arrival list adds them.
    if (!pending_.empty()) first_sample_base_ = 1 - nint(earliest_position_);
    for (const pending_source& p : pending_) place_source(p);
    pending_.clear();
    const int stride = fixed_stride;
    const float* lane[lanes];
    for (int l = 0; l < lanes; ++l) lane[l] = sums_.data() + l * stride;
    for (int k = 1; k <= n_; ++k)
        re_[k] = ((lane[0][k] + lane[1][k]) + (lane[2][k] + lane[3][k])) +
                 ((lane[4][k] + lane[5][k]) + (lane[6][k] + lane[7][k]));
    if (time_based) fade_tail_by_recurrence(re_, last_);
    return last_;
}

}  // namespace tessaly
