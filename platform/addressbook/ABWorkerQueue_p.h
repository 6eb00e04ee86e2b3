#pragma once
// The address book's worker thread: runs posted jobs one after another, in the order posted, off the main
// thread. It lives for the whole process.

#include <functional>
#include <thread>

class ABWorkerQueue {
public:
    static ABWorkerQueue &shared();
    // A job's captures are destroyed on the worker thread right after it has run.
    void post(std::function<void()> job);
    std::thread::id threadId();

private:
    ABWorkerQueue() = default;
    struct State;
    State *state_ = nullptr;
};
