// A run from the window against the same run headless. The window is the real one (the Qt
// main window on the offscreen platform, the program's own window logic, its paints and its
// repaint requests) showing the Room or the Spectra view; the headless run is what
// tessaly-batch does: the engine and run driver with in-process locks and no repaints. The
// counter `window_over_batch` is the ratio of the two wall-clock times. The same window times a
// move placed by hand.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "optimizer/engine.h"
#include "optimizer/run_driver.h"
#include "platform/menu_types.h"
#include "platform/qt/qt_platform.h"
#include "resources/drawmenu.h"
#include "resources/menus.h"
#include "runctl/in_process_locks.h"
#include "shell/main_window.h"

namespace tessaly {
namespace {

const std::string run_dir = TESSALY_RUN_DIR;

// A run long enough for the window's share to show: 20 solutions, each confirmed, searched to
// a tight tolerance.
void bench_settings(run_settings& s) {
    s.solutions = 20;
    s.confirm_factor = 2;
    s.repeatable_starts = 1;
    s.max_iterations = 800;
    s.termination_mode = termination_error_tolerance;
    s.error_tolerance = 1e-10f;
}

// Every box answered with its default at once: the end-of-run message must not wait for a
// person.
class answering_boxes final : public message_boxes {
public:
    box_answer show(const message_box_request& r) override { return r.default_answer; }
};

class quiet_observer final : public run_observer {
public:
    void end_of_run(int32_t) override {}
    void run_failed(int32_t, const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

double headless_run_seconds() {
    shared_run shared;
    in_process_locks locks;
    shared.locks = &locks;
    auto e = std::make_unique<engine>(shared);
    if (start_engine(*e, run_dir + "/ls_room.ini") != 0) std::fprintf(stderr, "cannot read ls_room.ini\n");
    room_configuration record{};
    fill_start_record(*e, record);
    bench_settings(e->settings);
    std::string path, error;
    if (!make_temporary_results_file(path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    run_request request;
    request.results_path = path;
    quiet_observer observer;
    const auto t0 = std::chrono::steady_clock::now();
    reset_run_results(shared.results);
    shared.run_state = run_running;
    run_optimisation(*e, record, request, observer);
    const auto t1 = std::chrono::steady_clock::now();
    std::remove(path.c_str());
    return std::chrono::duration<double>(t1 - t0).count();
}

// The program's window in the run directory, with locks of its own so that a window the
// user has open is neither held up nor holds this one up.
struct window_session {
    qt_platform platform{main_menu(), popup_menu(), main_accelerators()};
    answering_boxes boxes;
    platform_services services{platform.window(), boxes, platform.dialogs(), platform.common()};
    std::unique_ptr<main_window> window;

    window_session() {
        startup_services s = default_startup_services();
        s.current_directory = [] { return run_dir; };
        s.create_locks = [](message_boxes&) { return make_in_process_locks(); };
        window = std::make_unique<main_window>(services, s);
        platform.window().set_events(window.get());
        if (window->create() != 0) std::fprintf(stderr, "the window did not start\n");
        platform.window().resize(1280, 800);
        platform.window().show();
        window->show_start_screen();
        bench_settings(window->state().eng().settings);
        QApplication::processEvents();
    }
    ~window_session() { platform.window().set_events(nullptr); }

    double run_seconds(int view) {
        program_state& state = window->state();
        window->on_command(view);
        const auto t0 = std::chrono::steady_clock::now();
        window->on_command(cmd_start);
        // The window's thread sleeps in its event loop as the program's does; a timer looks
        // for the end of the run.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!state.run_in_progress) loop.quit();
        });
        poll.start(10);
        loop.exec();
        const auto t1 = std::chrono::steady_clock::now();
        QApplication::processEvents();
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

void window_over_batch(benchmark::State& st) {
    static window_session session;
    const int view = static_cast<int>(st.range(0));
    // The two runs alternate, so that a change in the machine's load meets both alike; the
    // median of the pairs' ratios is the figure, the sums only show the scale.
    std::vector<double> ratios;
    double window_total = 0.0, batch_total = 0.0;
    for (auto _ : st) {
        const double batch = headless_run_seconds();
        const double window = session.run_seconds(view);
        batch_total += batch;
        window_total += window;
        ratios.push_back(window / batch);
        st.SetIterationTime(window);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
    st.counters["batch_s"] = batch_total / static_cast<double>(n);
    st.counters["window_s"] = window_total / static_cast<double>(n);
    st.counters["window_over_batch"] = median;
}

BENCHMARK(window_over_batch)
    ->ArgName("view")
    ->Arg(cmd_view_room)
    ->Arg(cmd_view_spectra)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kSecond);

// Placing by hand: the time from a move of the listener to the Spectra view redrawn with the
// placed arrangement, at the time-based image orders 10 and 20. A frame of a 60 Hz screen is
// 16.7 ms: the move feels immediate when it stays well below that.
void move_to_spectra_view(benchmark::State& st) {
    static window_session session;
    main_window& w = *session.window;
    w.state().eng().constants.time_based_image_order = static_cast<int>(st.range(0));
    w.state().eng().settings.frequency_based_modal = 0;
    w.on_command(cmd_place_by_hand);
    w.on_command(cmd_view_spectra);
    QWidget* client = session.platform.window().client_area();
    bool right = true;
    for (auto _ : st) {
        // Back and forth by 1 cm, so that the listener never reaches its box's end.
        w.placing().key(right ? virtual_key::right : virtual_key::left, false);
        right = !right;
        w.placing().wait_until_evaluated();
        w.redraw();
        client->repaint();
    }
    w.on_command(cmd_place_by_hand);
}

BENCHMARK(move_to_spectra_view)->ArgName("image_order")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly

int main(int argc, char** argv) {
    // Off screen unless a display is asked for, so that the benchmark runs on a build machine.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
