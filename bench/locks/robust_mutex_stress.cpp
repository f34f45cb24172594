// Robust process-shared mutexes whose holders are killed again and again: a few processes
// take and release one mutex in turn while this program kills whichever holds it with
// SIGKILL and starts a replacement. Afterwards every survivor must get the mutex again
// within the timeout; a trial in which one does not is a hang, told apart as
//   lost: nobody got the mutex in the whole timeout (a wake-up was lost);
//   starved: others kept taking it while the survivor waited.
// The mutex is made as the named locks make theirs (recursive, robust, process-shared),
// once with the default protocol and once priority-inheriting. With --threads=2 each worker
// has a second thread that waits in slices of 50 ms on the monotonic clock, as the window
// does; every take is taken twice over, since the locks are recursive.
//
// Usage: tessaly_mutex_stress [--trials=20] [--kills=200] [--workers=4] [--timeout=3]
//          [--victims=holders|any] [--hold-us=30] [--pause-us=20] [--threads=2]
// --victims=any strikes a random worker every other kill, most often one that waits.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int max_workers = 16;

struct options {
    int trials = 20;
    int kills = 200;
    int workers = 4;
    int timeout_s = 3;
    bool any_victim = false;
    int hold_us = 30;
    int pause_us = 20;
    int threads = 2;
};

struct shared_area {
    pthread_mutex_t mutex;
    std::atomic<pid_t> holder;
    std::atomic<int> inside;                         // processes in the critical section at once
    std::atomic<uint64_t> violations;                // times that count was above 1
    std::atomic<uint64_t> abandoned;                 // EOWNERDEAD seen
    std::atomic<uint64_t> progress[max_workers][2];  // per worker, per thread
};

bool init_mutex(pthread_mutex_t* m, bool inherit) {
    pthread_mutexattr_t a;
    if (pthread_mutexattr_init(&a) != 0) return false;
    bool ok = pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED) == 0 &&
              pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST) == 0 &&
              pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE) == 0;
    if (ok && inherit) ok = pthread_mutexattr_setprotocol(&a, PTHREAD_PRIO_INHERIT) == 0;
    ok = ok && pthread_mutex_init(m, &a) == 0;
    pthread_mutexattr_destroy(&a);
    return ok;
}

void spin_for(int us) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < end) {}
}

int take(pthread_mutex_t* m, bool timed) {
    if (!timed) return pthread_mutex_lock(m);
    for (;;) {
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += 50'000'000;
        if (deadline.tv_nsec >= 1'000'000'000) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1'000'000'000;
        }
        const int r = pthread_mutex_clocklock(m, CLOCK_MONOTONIC, &deadline);
        if (r != ETIMEDOUT) return r;
    }
}

void work_thread(shared_area* a, const options& o, int slot, int thread) {
    for (;;) {
        const int r = take(&a->mutex, thread == 1);
        if (r == EOWNERDEAD) {
            // The killed holder may have died inside the critical section.
            a->inside.store(0);
            a->abandoned.fetch_add(1);
            pthread_mutex_consistent(&a->mutex);
        } else if (r != 0) {
            _exit(10 + r);
        }
        if (a->inside.fetch_add(1) != 0) a->violations.fetch_add(1);
        a->holder.store(getpid());
        if (pthread_mutex_lock(&a->mutex) != 0) _exit(30);
        spin_for(o.hold_us);
        pthread_mutex_unlock(&a->mutex);
        a->holder.store(0);
        a->inside.fetch_sub(1);
        pthread_mutex_unlock(&a->mutex);
        a->progress[slot][thread].fetch_add(1);
        spin_for(o.pause_us);
    }
}

[[noreturn]] void work(shared_area* a, const options& o, int slot) {
    if (o.threads == 2) {
        std::thread timed(work_thread, a, std::cref(o), slot, 1);
        timed.detach();
    }
    work_thread(a, o, slot, 0);
    _exit(0);
}

pid_t spawn(shared_area* a, const options& o, int slot) {
    const pid_t child = fork();
    if (child == 0) work(a, o, slot);
    return child;
}

enum class trial_end { went_on, lost, starved, setup_failed };

uint64_t total_progress(const shared_area* a, const options& o) {
    uint64_t total = 0;
    for (int s = 0; s < o.workers; ++s)
        for (int t = 0; t < o.threads; ++t) total += a->progress[s][t].load();
    return total;
}

trial_end run_trial(bool inherit, const options& o, std::mt19937& random, shared_area*& a) {
    new (a) shared_area{};
    if (!init_mutex(&a->mutex, inherit)) return trial_end::setup_failed;
    pid_t pids[max_workers];
    for (int s = 0; s < o.workers; ++s) pids[s] = spawn(a, o, s);
    const auto timeout = std::chrono::seconds(o.timeout_s);

    std::uniform_int_distribution<int> delay_us(0, 40);
    std::uniform_int_distribution<int> worker(0, o.workers - 1);
    trial_end end = trial_end::went_on;
    for (int k = 0; k < o.kills; ++k) {
        const auto give_up = std::chrono::steady_clock::now() + timeout;
        pid_t victim = 0;
        while ((victim = a->holder.load()) == 0 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::yield();
        if (victim == 0) {
            end = trial_end::lost;
            break;
        }
        // Land anywhere from inside the critical section to the middle of the unlock.
        spin_for(delay_us(random));
        if (o.any_victim && k % 2 == 1) victim = pids[worker(random)];
        kill(victim, SIGKILL);
        waitpid(victim, nullptr, 0);
        for (int s = 0; s < o.workers; ++s) {
            if (pids[s] == victim) pids[s] = spawn(a, o, s);
        }
    }

    if (end == trial_end::went_on) {
        uint64_t before[max_workers][2] = {};
        for (int s = 0; s < o.workers; ++s)
            for (int t = 0; t < o.threads; ++t) before[s][t] = a->progress[s][t].load();
        const uint64_t total_before = total_progress(a, o);
        const auto give_up = std::chrono::steady_clock::now() + timeout;
        bool all_moved = false;
        while (!all_moved && std::chrono::steady_clock::now() < give_up) {
            all_moved = true;
            for (int s = 0; s < o.workers; ++s)
                for (int t = 0; t < o.threads; ++t) all_moved = all_moved && a->progress[s][t].load() > before[s][t];
            if (!all_moved) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!all_moved) end = total_progress(a, o) > total_before ? trial_end::starved : trial_end::lost;
    }
    for (int s = 0; s < o.workers; ++s) kill(pids[s], SIGKILL);
    for (int s = 0; s < o.workers; ++s) waitpid(pids[s], nullptr, 0);
    return end;
}

bool parse(int argc, char** argv, options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return false;
        const std::string key = arg.substr(2, eq - 2);
        const std::string value = arg.substr(eq + 1);
        if (key == "victims") {
            if (value != "holders" && value != "any") return false;
            o.any_victim = value == "any";
            continue;
        }
        char* rest = nullptr;
        const long n = std::strtol(value.c_str(), &rest, 10);
        if (value.empty() || *rest != '\0' || n < 0 || n > 1'000'000) return false;
        if (key == "trials")
            o.trials = static_cast<int>(n);
        else if (key == "kills")
            o.kills = static_cast<int>(n);
        else if (key == "workers")
            o.workers = static_cast<int>(n);
        else if (key == "timeout")
            o.timeout_s = static_cast<int>(n);
        else if (key == "hold-us")
            o.hold_us = static_cast<int>(n);
        else if (key == "pause-us")
            o.pause_us = static_cast<int>(n);
        else if (key == "threads")
            o.threads = static_cast<int>(n);
        else
            return false;
    }
    return o.trials >= 1 && o.kills >= 1 && o.workers >= 2 && o.workers <= max_workers && o.timeout_s >= 1 &&
           (o.threads == 1 || o.threads == 2);
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--trials=N] [--kills=N] [--workers=2..%d] [--timeout=S] "
                     "[--victims=holders|any] [--hold-us=N] [--pause-us=N] [--threads=1|2]\n",
                     argv[0], max_workers);
        return 2;
    }
    void* memory = mmap(nullptr, sizeof(shared_area), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return 1;
    auto* a = static_cast<shared_area*>(memory);
    std::mt19937 random(12345);
    std::printf(
        "%d trials of %d kills of %s; %d workers of %d thread(s), hold %d us, pause %d us, "
        "timeout %d s\n",
        o.trials, o.kills, o.any_victim ? "holders and waiters" : "holders", o.workers, o.threads, o.hold_us,
        o.pause_us, o.timeout_s);
    for (bool inherit : {false, true}) {
        int lost = 0;
        int starved = 0;
        int failed = 0;
        uint64_t violations = 0;
        uint64_t abandoned = 0;
        for (int t = 0; t < o.trials; ++t) {
            const trial_end end = run_trial(inherit, o, random, a);
            lost += end == trial_end::lost;
            starved += end == trial_end::starved;
            failed += end == trial_end::setup_failed;
            violations += a->violations.load();
            abandoned += a->abandoned.load();
        }
        std::printf(
            "  %-13s hangs %d of %d (lost wake-up %d, starved %d); abandonments seen %llu, "
            "exclusion violations %llu%s\n",
            inherit ? "PRIO_INHERIT" : "PRIO_NONE", lost + starved, o.trials, lost, starved,
            static_cast<unsigned long long>(abandoned), static_cast<unsigned long long>(violations),
            failed ? " (some mutexes could not be made)" : "");
        std::fflush(stdout);
    }
    munmap(memory, sizeof(shared_area));
    return 0;
}
