// Kernel timings of the acoustic model: each fast path beside the direct transcription it
// replaces, for two sources (a stereo pair) in the default room.
#include <benchmark/benchmark.h>

#include <complex>
#include <memory>
#include <vector>

#include "acoustics/image_response_builder.h"
#include "acoustics/image_sources.h"
#include "acoustics/modal_response.h"

namespace tessaly {
namespace {

// Times two calculations with Google Benchmark: the impulse response summed over image sources,
// and the modal response summed over a range of bins. The image cases differ only in how they
// build the response, and the modal cases only in how they form the sum, so timings within a group
// compare directly. Both groups take their geometry and time step from the constants here.
// Buffers, builders and tables are made before the timed loops, which therefore measure the
// repeated work alone.
constexpr float bench_room_m[3] = {5.791f, 4.267f, 3.048f};
constexpr float bench_dt = 0.001f;
constexpr float bench_listener[3] = {3.5f, 2.1f, 1.1f};
// The pair mirrors about the middle of the width: 4.267 - 1.2 = 3.067. The listener at 2.1 sits
// just off that middle (2.1335), so its distances to the two sources differ.
constexpr float bench_sources[2][3] = {{0.9f, 1.2f, 1.0f}, {0.9f, 3.067f, 1.0f}};

room_acoustics bench_room() {
    room_acoustics r{};
    for (int a = 0; a < 3; ++a) {
        r.room_dimensions[a] = bench_room_m[a];
        r.wall_absorption[a][0] = r.wall_absorption[a][1] = 0.1f;
    }
    r.speed_of_sound = 340.0f;
    return r;
}

// Long window length for an image order in the default room (253 and 483 samples).
int long_length(int order) { return order <= 10 ? 256 : 512; }

void image_response_direct(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int n = long_length(order);
    const room_acoustics room = bench_room();
    auto list = std::make_unique<arrival_list>();
    std::vector<float> re(n + 1), im(n + 1);
    for (auto _ : state) {
        // The list is reused between iterations; without the reset, arrivals of the previous
        // iteration would still be counted.
        list->count = 0;
        for (const auto& s : bench_sources) add_image_sources(*list, s, bench_listener, 1, 0.0f, order, room);
        // The returned value and, through the clobber below, the writes to re and im count as
        // used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(build_impulse_response(*list, re.data(), im.data(), n, bench_dt, true));
        benchmark::ClobberMemory();
    }
    // The 2 is the number of rows in bench_sources. Items are arrivals, which makes the rates at
    // orders 10 and 20 comparable.
    state.SetItemsProcessed(state.iterations() * 2 * arrivals_per_source(order));
}
BENCHMARK(image_response_direct)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// Takes the builder by reference so that its construction and choice of kernel stay outside the
// timing, while begin, which restarts it for the new response, is timed with the rest.
void run_image_response_builder(benchmark::State& state, image_response_builder& builder) {
    const int order = static_cast<int>(state.range(0));
    const int n = long_length(order);
    const room_acoustics room = bench_room();
    std::vector<float> re(n + 1), im(n + 1);
    for (auto _ : state) {
        builder.begin(room, order, bench_dt, n, re.data(), im.data());
        for (const auto& s : bench_sources) builder.add_source(s, bench_listener, 1, 0.0f);
        benchmark::DoNotOptimize(builder.finish(true));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * arrivals_per_source(order));
}

void image_response_fast(benchmark::State& state) {
    image_response_builder builder;
    run_image_response_builder(state, builder);
}
BENCHMARK(image_response_fast)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// One kernel variant forced: the portable reference, or a vector kernel where the processor
// has it (elsewhere the builder falls back to the portable kernel and the cases agree).
void image_response_kernel(benchmark::State& state, image_kernel_variant kernel) {
    image_response_builder builder(kernel);
    run_image_response_builder(state, builder);
}
// The second argument becomes part of the case name, as in image_response_kernel/portable/10.
BENCHMARK_CAPTURE(image_response_kernel, portable, image_kernel_variant::portable)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(image_response_kernel, avx2, image_kernel_variant::avx2)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(image_response_kernel, avx512, image_kernel_variant::avx512)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

struct modal_setup {
    modal_constants mc{};
    modal_source_table sources{};
    std::vector<std::complex<float>> response = std::vector<std::complex<float>>(257);
    // Band 7 .. 77 of N = 256: the sum covers bins 2 .. 81.
    static constexpr int n = 256, lo = 2, hi = 81;
    modal_setup() {
        acoustic_constants c{};
        for (auto& axis : c.wall_absorption) axis[0] = axis[1] = 0.1f;
        c.speed_of_sound = 340.0f;
        // Equals 1 / bench_dt (1 / 0.001 s), so the two have to change together.
        c.sampling_rate = 1000.0f;
        set_modal_constants(mc, bench_room_m, c);
        // Must match the rows of bench_sources that the loop below copies.
        sources.count = 2;
        for (int s = 0; s < 2; ++s)
            for (int a = 0; a < 3; ++a) sources.position[s][a] = bench_sources[s][a];
    }
};

void modal_response_direct(benchmark::State& state) {
    modal_setup m;
    for (auto _ : state) {
        add_modal_response(m.response.data(), m.mc, m.sources, bench_dt, m.n, bench_listener, m.lo, m.hi);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(modal_response_direct)->Unit(benchmark::kMicrosecond);

void modal_response_fast(benchmark::State& state) {
    modal_setup m;
    modal_response_table table;
    // Prepared once, since room, time step and bins stay fixed; the timing leaves this cost out.
    table.prepare(m.mc, bench_dt, m.n, m.lo, m.hi);
    for (auto _ : state) {
        table.add(m.response.data(), m.sources, bench_listener);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(modal_response_fast)->Unit(benchmark::kMicrosecond);

// The same sum without the table, terms formed in the loop (the large-room fallback).
void modal_response_in_loop(benchmark::State& state) {
    modal_setup m;
    modal_response_table table;
    // The final 0 is the only difference from modal_response_fast, so the gap between the two
    // timings shows what the stored terms save.
    table.prepare(m.mc, bench_dt, m.n, m.lo, m.hi, 0);
    for (auto _ : state) {
        table.add(m.response.data(), m.sources, bench_listener);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(modal_response_in_loop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
