// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// One run of run_blocking, shared by the window's thread and the thread that
// does the work. That thread keeps it alive, so an early return on the
// window's thread takes nothing from under the work.
struct BlockingRun {
    explicit BlockingRun(std::function<void()> steps) : work(std::move(steps)) {}

    // The work's own thread.
    void run() {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        // Posted under the lock: the window's thread cannot destroy the loop
        // before the event is queued, and a destroyed loop's events are dropped.
        // Named rather than passed as a member pointer, the call is made and
        // freed inside Qt, whose event queue orders the two where the thread
        // sanitizer cannot see it.
        if (waiting != nullptr) QMetaObject::invokeMethod(waiting, "quit", Qt::QueuedConnection);
    }

    std::function<void()> work;
    std::mutex mutex;
    bool done = false;
    // The loop the window's thread waits in, while it does.
    QEventLoop* waiting = nullptr;
};

// Window's thread: handles every event but user input until `run` is done or
// the application leaves its loops. True when `run` is done.
bool wait_without_input(BlockingRun& run) {
    QEventLoop loop;
    {
        const std::lock_guard lock(run.mutex);
        if (run.done) return true;
        run.waiting = &loop;
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const std::lock_guard lock(run.mutex);
    run.waiting = nullptr;
    return run.done;
}

}  // namespace

// Lives on the window's thread; posted calls to it run the queue there. It is
// called by name: Qt then makes and frees the posted call itself, and the
// thread sanitizer, which cannot see Qt's event queue order the two, sees
// neither.
class QueueRunner final : public QObject {
    Q_OBJECT

  public:
    explicit QueueRunner(std::function<void()> run) : run_(std::move(run)) {}

    Q_INVOKABLE void run_queue() { run_(); }

  private:
    std::function<void()> run_;
};

void start_detached_thread(std::function<void()> run) { std::thread(std::move(run)).detach(); }

WindowThread::WindowThread(QObject& context)
    : thread_(context.thread()), runner_(std::make_unique<QueueRunner>([this] { run_queue(); })) {
    runner_->moveToThread(thread_);
}

WindowThread::~WindowThread() = default;

bool WindowThread::is_current() const { return QThread::currentThread() == thread_; }

void WindowThread::call(const std::function<void()>& call) {
    if (is_current()) {
        call();
        return;
    }
    std::promise<void> done;
    const std::function<void()> queued = [&] {
        call();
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
    done.get_future().wait();
}

void WindowThread::run_exclusive(const std::function<void()>& steps) {
    call([this, &steps] { hold_queue_during(steps); });
}

bool WindowThread::run_blocking(std::function<void()> work, const ThreadStarter& start_thread) {
    const auto run = std::make_shared<BlockingRun>(std::move(work));
    try {
        start_thread([run] { run->run(); });
    } catch (const std::system_error&) {
        // Still correct, only the window does not paint until it is done.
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

void WindowThread::post_run_queue() {
    QMetaObject::invokeMethod(runner_.get(), "run_queue", Qt::QueuedConnection);
}

#include "window_thread.moc"
