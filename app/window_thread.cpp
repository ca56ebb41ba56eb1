// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QtGlobal>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/input_hold.h"

namespace {

// True on a thread while it runs the work of run_blocking.
thread_local bool running_blocking_work = false;

// Marks the current thread as running blocking work for its lifetime.
class BlockingWorkMark {
  public:
    BlockingWorkMark() : outer_(running_blocking_work) { running_blocking_work = true; }
    ~BlockingWorkMark() { running_blocking_work = outer_; }
    BlockingWorkMark(const BlockingWorkMark&) = delete;
    BlockingWorkMark& operator=(const BlockingWorkMark&) = delete;

  private:
    bool outer_;
};

// Blocking work that calls the window would wait for the window's thread,
// which waits for the work: say so at once instead of hanging.
void refuse_call_from_blocking_work() {
    static constexpr const char* reason =
        "a window operation was called from the work of run_blocking, which must not use the "
        "window: the window's thread waits for that work and would never carry the call out";
    Q_ASSERT_X(!running_blocking_work, "WindowThread::call", reason);
    if (running_blocking_work) throw std::logic_error(reason);
}

// One run of run_blocking, shared by the window's thread and the thread that
// does the work. That thread keeps it alive, so an early return on the
// window's thread takes nothing from under the work.
struct BlockingRun {
    explicit BlockingRun(std::function<void()> steps) : work(std::move(steps)) {}

    // The work's own thread. What the work throws goes to the window's
    // thread; let out of this thread's function it would end the process.
    void run() {
        std::exception_ptr thrown;
        try {
            const BlockingWorkMark mark;
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        failure = thrown;
        done = true;
        // Posted under the lock: the window's thread cannot destroy the loop
        // before the event is queued, and a destroyed loop's events are dropped.
        if (waiting != nullptr) {
            QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }
    }

    std::function<void()> work;
    std::mutex mutex;
    bool done = false;
    std::exception_ptr failure;
    // The loop the window's thread waits in, while it does.
    QEventLoop* waiting = nullptr;
};

// Window's thread: handles every event but user input until `run` is done or
// the application leaves its loops. True when `run` is done; rethrows what
// its work threw.
bool wait_without_input(BlockingRun& run) {
    QEventLoop loop;
    {
        const std::lock_guard lock(run.mutex);
        if (run.failure) std::rethrow_exception(run.failure);
        if (run.done) return true;
        run.waiting = &loop;
    }
    {
        const InputHold input;
        // Should the input not be ours to hold, the loop leaves it unread,
        // close request included, as long as the work runs.
        loop.exec(input.holding() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    const std::lock_guard lock(run.mutex);
    run.waiting = nullptr;
    if (run.done && run.failure) std::rethrow_exception(run.failure);
    return run.done;
}

}  // namespace

void start_detached_thread(std::function<void()> run) { std::thread(std::move(run)).detach(); }

WindowThread::WindowThread(QObject& context)
    : thread_(context.thread()), runner_(std::make_unique<QObject>()) {
    runner_->moveToThread(thread_);
}

WindowThread::~WindowThread() = default;

bool WindowThread::is_current() const { return QThread::currentThread() == thread_; }

void WindowThread::call(const std::function<void()>& call) {
    refuse_call_from_blocking_work();
    if (is_current()) {
        call();
        return;
    }
    std::promise<void> done;
    // Runs on the window's thread, where a throw would escape into Qt's
    // event loop and leave this caller waiting for good: it comes back here.
    const std::function<void()> queued = [&] {
        try {
            call();
        } catch (...) {
            done.set_exception(std::current_exception());
            return;
        }
        done.set_value();
    };
    {
        // Posted under the lock: the window's thread cannot take this call,
        // run it and let the window go before the post is done with it, so a
        // call that has returned no longer touches the window.
        const std::lock_guard lock(queue_mutex_);
        queue_.push_back(&queued);
        post_run_queue();
    }
    // At shut-down the loop may never run this call; the process then ends
    // with the caller still waiting here, which is harmless.
    done.get_future().get();
}

void WindowThread::run_exclusive(const std::function<void()>& steps) {
    call([this, &steps] { hold_queue_during(steps); });
}

bool WindowThread::run_blocking(std::function<void()> work, const ThreadStarter& start_thread) {
    Q_ASSERT_X(is_current(), "WindowThread::run_blocking", "called off the window's thread");
    const auto run = std::make_shared<BlockingRun>(std::move(work));
    try {
        start_thread([run] { run->run(); });
    } catch (const std::system_error&) {
        // Still correct, only the window does not paint until it is done.
        const BlockingWorkMark mark;
        run->work();
        return true;
    }
    bool done = false;
    hold_queue_during([&] { done = wait_without_input(*run); });
    return done;
}

// Window's thread. The hold ends however `steps` ends: a throw that left the
// queue held would leave every worker waiting for good.
void WindowThread::hold_queue_during(const std::function<void()>& steps) {
    const QueueHold hold(*this);
    steps();
}

WindowThread::QueueHold::QueueHold(WindowThread& owner) : owner_(owner) {
    ++owner_.exclusive_depth_;
}

WindowThread::QueueHold::~QueueHold() {
    --owner_.exclusive_depth_;
    // Calls that arrived meanwhile waited; let the loop run them now.
    if (owner_.exclusive_depth_ == 0) owner_.post_run_queue();
}

// Window's thread.
void WindowThread::run_queue() {
    while (const std::function<void()>* next = take_next()) (*next)();
}

// Window's thread.
const std::function<void()>* WindowThread::take_next() {
    const std::lock_guard lock(queue_mutex_);
    if (exclusive_depth_ != 0 || queue_.empty()) return nullptr;
    const std::function<void()>* next = queue_.front();
    queue_.pop_front();
    return next;
}

std::size_t WindowThread::waiting_calls() {
    const std::lock_guard lock(queue_mutex_);
    return queue_.size();
}

void WindowThread::post_run_queue() {
    QMetaObject::invokeMethod(
        runner_.get(), [this] { run_queue(); }, Qt::QueuedConnection);
}
