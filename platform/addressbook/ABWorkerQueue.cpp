/*
 * Runs posted jobs on one detached worker thread created on the first call to shared(). post()
 * appends a job under the state's mutex and wakes the thread, which takes jobs from the front one
 * at a time. Jobs therefore run in the order they were posted.
 */
#include "platform/addressbook/ABWorkerQueue_p.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct ABWorkerQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::thread::id threadId;
};

ABWorkerQueue &ABWorkerQueue::shared()
{
    // Never destroyed: the detached thread may still wait on the state while the process exits.
    static ABWorkerQueue *queue = [] {
        // The queue and its state are heap-allocated and never freed, so the detached thread can
        // still use the state during process exit.
        auto *q = new ABWorkerQueue;
        q->state_ = new State;
        State *state = q->state_;
        std::thread worker([state] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(state->mutex);
                    // The predicate re-checks for a job, so a spurious wake-up or a surplus notify
                    // just goes back to waiting.
                    state->wake.wait(lock, [state] { return !state->jobs.empty(); });
                    job = std::move(state->jobs.front());
                    state->jobs.pop_front();
                }
                // The job runs outside the lock, so a job may post further jobs. `job` is
                // destroyed at the end of each loop pass, on this thread.
                job();
            }
        });
        state->threadId = worker.get_id();
        worker.detach();
        return q;
    }();
    return *queue;
}

void ABWorkerQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

std::thread::id ABWorkerQueue::threadId()
{
    return state_->threadId;
}
