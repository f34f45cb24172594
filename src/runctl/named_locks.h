// The two system-wide locks that the window and the engine share: robust, recursive,
// priority-inheriting, process-shared mutexes in POSIX shared memory, one object per lock and
// per user, readable and writable by that user alone, so that two instances of the program
// exclude each other, an owner that died is noticed and other users cannot block us.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "optimizer/lock_service.h"

namespace tessaly {

// Shared-memory object names, indexed by lock number (wbymutex, hwndmutex).
struct named_lock_names {
    std::string names[2];
};

// Ends the name of every lock object, after the lock's name: the objects hold
// priority-inheriting mutexes, and a build whose mutexes are of another kind uses other
// names, so that two instances never share a mutex they would drive differently.
constexpr const char* lock_protocol_suffix = "-pi";

// "/tessaly-<uid>-wbymutex-pi" and "/tessaly-<uid>-hwndmutex-pi" for the effective user.
named_lock_names default_lock_names();

// How the locks tell the window about trouble. Both are called with the name of the
// operation that met it, possibly from the worker thread; the window shows a message box.
// An abandoned lock is reported by the thread that took it, after it has let go of every
// named lock; a failed release at once.
struct lock_reports {
    std::function<void(std::string_view operation)> abandoned;       // owner died holding it
    std::function<void(std::string_view operation)> release_failed;  // caller did not own it
};

struct shared_lock_block;  // the mapped shared object of one lock

// The engine side (take/release of lock_service) and the window side are two pairs of
// operations on one mapping per lock; they differ in the name they report trouble under.
// Each object maps a lock once, so a thread's robust-list entries always name one address.
class named_locks final : public lock_service {
public:
    named_locks(named_lock_names names, lock_reports reports);
    ~named_locks() override;
    named_locks(const named_locks&) = delete;
    named_locks& operator=(const named_locks&) = delete;

    // Creates (or joins) the shared object of lock `index`, not owned, and maps it; an object
    // of ours that others could open is narrowed to mode 0600 first. Whatever else stands at
    // the name (another user's object, a symbolic link, a FIFO, a folder) is left alone.
    // 0 when the lock is ready, -1 when not; creation_error says why, in words fit to show.
    int create_locks(int index);
    const std::string& creation_error(int index) const;

    // `index` is a lock number (wbymutex or hwndmutex) in every operation below.
    // Wait without a time limit. A lock whose owner died is made consistent and owned by the
    // caller; it is reported as abandoned once the calling thread has released every named
    // lock it holds, so that the report (a box waiting for the user) holds up no one else.
    // A lock that was never created is not taken.
    void take_ownership_of_mutex_c(int index);
    void take_ownership_of_mutex_f(int index);
    // The window's wait: at most `timeout`; false when another holder kept the lock that
    // long. Abandonment is handled as by the untimed wait.
    bool take_ownership_of_mutex_c_within(int index, std::chrono::milliseconds timeout);
    void release_ownership_of_mutex_c(int index);
    void release_ownership_of_mutex_f(int index);

    void take(int lock) override { take_ownership_of_mutex_f(lock); }
    void release(int lock) override { release_ownership_of_mutex_f(lock); }

    // The window-side pair as a lock_service, for code that takes its locks through one.
    lock_service& window_side() { return window_side_; }

private:
    class window_side_service final : public lock_service {
    public:
        explicit window_side_service(named_locks& owner) : owner_(owner) {}
        void take(int lock) override { owner_.take_ownership_of_mutex_c(lock); }
        void release(int lock) override { owner_.release_ownership_of_mutex_c(lock); }
        bool take_within(int lock, std::chrono::milliseconds timeout) override {
            return owner_.take_ownership_of_mutex_c_within(lock, timeout);
        }

    private:
        named_locks& owner_;
    };

    shared_lock_block* block(int index) const;
    void take_through(shared_lock_block* b, std::string_view operation);
    // 0 taken, ETIMEDOUT not taken; any other error: not taken.
    int take_through_within(shared_lock_block* b, std::string_view operation, std::chrono::milliseconds timeout);
    void note_take_result(shared_lock_block* b, int result, std::string_view operation);
    void release_through(shared_lock_block* b, std::string_view operation);

    named_lock_names names_;
    lock_reports reports_;
    shared_lock_block* blocks_[2] = {nullptr, nullptr};
    std::string errors_[2];
    window_side_service window_side_{*this};
};

}  // namespace tessaly
