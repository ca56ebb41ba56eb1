// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/update_check.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "search/addresses.h"
#include "search/desktop.h"
#include "search/fetch_failure.h"
#include "search/page_text.h"
#include "search/texts.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "text/between.h"
#include "web/fetch_bytes.h"
#include "web/transfer_report.h"

// A reading begun ahead. Its thread finishes it; the window's thread waits
// for it, takes the page, or calls it off. It owns its thread: the thread
// ends before the reading does.
struct NoticeReading {
    explicit NoticeReading(Text address);
    ~NoticeReading() { call_off(); }
    NoticeReading(const NoticeReading&) = delete;
    NoticeReading& operator=(const NoticeReading&) = delete;

    // Any thread but the reading's: calls the transfer off and waits for the
    // thread to end. The calls still waiting are dropped unmade.
    void call_off() {
        {
            // Under the lock, so that no call is kept after the clearing.
            const std::lock_guard lock(mutex);
            wanted = false;
            calls.clear();
        }
        if (!thread.joinable()) return;
        // Let go by a call made on the reading's own thread, the reading
        // cannot wait for itself; that thread is at its end anyway.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    // Any thread: `call` is made once the page is in, at once when it is in
    // already; on the reading's thread otherwise.
    void call_when_done(std::function<void()> call) {
        {
            const std::lock_guard lock(mutex);
            if (!page) {
                if (wanted) calls.push_back(std::move(call));
                return;
            }
        }
        call();
    }
    // The page, once it is in.
    [[nodiscard]] BytesPage taken_page() {
        const std::lock_guard lock(mutex);
        return page.value_or(BytesPage{});
    }

    // When the reading began; its limit counts from here.
    const std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    std::atomic<bool> wanted{true};
    std::mutex mutex;
    std::optional<BytesPage> page;
    std::vector<std::function<void()>> calls;
    // Last: it starts once everything it uses is there.
    std::thread thread;

  private:
    void read(const Text& address);
};

NoticeReading::NoticeReading(Text address)
    : thread([this, address = std::move(address)] { read(address); }) {}

// The reading's thread: keeps the page and makes the calls waiting for it.
// What the reading throws makes it an unread page; let out of the thread's
// function it would end the process.
void NoticeReading::read(const Text& address) {
    BytesPage read;
    try {
        read = fetch_bytes_page(address, [this] { return wanted.load(); });
    } catch (...) {
        read = BytesPage{};
    }
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(mutex);
        page = std::move(read);
        waiting.swap(calls);
    }
    for (const auto& call : waiting) {
        try {
            call();
        } catch (...) {
            // The window has closed under the call: nothing more to tell.
        }
    }
}

namespace {

// The notice's text between two of its markers; empty when the notice was not
// read whole, since part of a page may hold anything up to where it was cut,
// or when the server answered with an error page in its place.
Text between_markers(const Text& address, const BytesPage& notice, const Text& start,
                     const Text& end) {
    if (failure_status(notice)) return {};
    return text_between(notice_page_text(address, notice), start, end);
}

using NoticeTaker = std::function<void(const BytesPage& notice)>;

// Hands a reading's page to its taker once, on the window's thread: the page
// when it comes in time, an unread one when the limit comes first. Touched
// on the window's thread only.
class ReadingOutcome {
  public:
    explicit ReadingOutcome(NoticeTaker take) : take_(std::move(take)) {}

    void give(const BytesPage& notice) {
        if (!take_) return;
        // Let go before the call: the taker may start the next reading.
        const NoticeTaker take = std::exchange(take_, nullptr);
        take(notice);
    }

    // The limit runs out: whatever the reading of `address` brings later is
    // not taken. Said in the debug lines like any reading without a whole
    // answer, though its transfer goes on for now.
    void give_up(const Text& address) {
        if (!take_) return;
        report_past_limit(address.view(), std::chrono::milliseconds(notice_reading_limit_ms));
        give(BytesPage{});
    }

  private:
    NoticeTaker take_;
};

// The reading of `address` that began `taken` milliseconds ago gives up at
// its limit.
void limit_reading(WorkScheduler& scheduler, const Text& address,
                   const std::shared_ptr<ReadingOutcome>& outcome,
                   std::chrono::milliseconds taken = {}) {
    const auto left = std::chrono::milliseconds(notice_reading_limit_ms) - taken;
    scheduler.call_later(static_cast<int>(left.count()),
                         [address, outcome] { outcome->give_up(address); });
}

// One reading of the notice page, on a thread of its own.
void read_notice(WorkScheduler& scheduler, const Text& notice_address, NoticeTaker take) {
    const auto outcome = std::make_shared<ReadingOutcome>(std::move(take));
    scheduler.in_background(
        [notice_address, open = scheduler.while_open()] {
            return fetch_bytes_page(notice_address, open);
        },
        [outcome](const std::optional<BytesPage>& notice) {
            outcome->give(notice.value_or(BytesPage{}));
        });
    limit_reading(scheduler, notice_address, outcome);
}

// The first reading: the one begun ahead when there is one.
void first_reading(WorkScheduler& scheduler, const Text& notice_address,
                   const std::shared_ptr<NoticeReading>& ahead, NoticeTaker take) {
    if (!ahead) {
        read_notice(scheduler, notice_address, std::move(take));
        return;
    }
    const auto outcome = std::make_shared<ReadingOutcome>(std::move(take));
    // Made on the reading's thread, or here when the page is in already.
    // Held weakly: the reading's own calls must not keep it, and so its
    // thread, alive.
    ahead->call_when_done([&scheduler, reading = std::weak_ptr<NoticeReading>(ahead), outcome] {
        scheduler.call_later(0, [reading, outcome] {
            const std::shared_ptr<NoticeReading> alive = reading.lock();
            outcome->give(alive ? alive->taken_page() : BytesPage{});
        });
    });
    limit_reading(scheduler, notice_address, outcome,
                  std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - ahead->began));
}

// The second half of the check, once the new version has been announced:
// the download address comes from a second reading of the page, as the row
// shows it. A second reading that fails leaves the row as it is.
void show_download_address(const WindowParts& window, const Text& address, const BytesPage& again) {
    if (failure_status(again)) return;
    const WorkflowTexts& texts = workflow_texts();
    const Text download = between_markers(address, again, texts.version_end, texts.address_end);
    window.view.set_text(Control::编辑框2, download);
    const Text shown = window.view.get_text(Control::编辑框2);
    if (addresses::is_web_address(shown.view())) window.desktop.shell_open(shown);
}

// Runs `steps`, which end the check one way or another; what they throw
// (out of memory, say) ends it too, in silence, as a failed reading does.
void ending_check(const std::function<void()>& done, const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
        done();
    }
}

}  // namespace

std::shared_ptr<NoticeReading> read_notice_ahead(const Text& notice_address) {
    try {
        return std::make_shared<NoticeReading>(notice_address);
    } catch (...) {
        // No thread to be had: the check reads the page itself.
        return nullptr;
    }
}

void call_off_notice_reading(NoticeReading& reading) { reading.call_off(); }

void check_update(const WindowParts& window, const Text& notice_address, std::function<void()> done,
                  const std::shared_ptr<NoticeReading>& ahead) {
    ending_check(done, [&] {
        first_reading(window.scheduler, notice_address, ahead,
                      [window, notice_address, done](const BytesPage& notice) {
                          ending_check(done, [&] {
                              const WorkflowTexts& texts = workflow_texts();
                              const Text version = between_markers(
                                  notice_address, notice, texts.version_start, texts.version_end);
                              // No version at all means the notice could not be read, not
                              // that a new version exists.
                              if (version.empty() || version == texts.own_version) {
                                  done();
                                  return;
                              }
                              window.view.message_box(texts.new_version_message);
                              window.view.set_visible(Control::编辑框2, true);
                              window.view.set_visible(Control::标签1, true);
                              read_notice(window.scheduler, notice_address,
                                          [window, notice_address, done](const BytesPage& again) {
                                              ending_check(done, [&] {
                                                  show_download_address(window, notice_address,
                                                                        again);
                                                  done();
                                              });
                                          });
                          });
                      });
    });
}
