// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/update_check.h"

#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "search/addresses.h"
#include "search/fetch_failure.h"
#include "search/texts.h"
#include "search/window_operations.h"
#include "text/between.h"
#include "text/codepage.h"
#include "web/fetch_bytes.h"

// Shared by the reading's own thread, which finishes it, and the window's
// thread, which waits for it and takes the page.
struct NoticeReading {
    // When the reading began; its limit counts from here.
    const std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();

    // The reading's thread, once: keeps the page and makes the calls waiting
    // for it.
    void finish(BytesPage read) {
        std::vector<std::function<void()>> waiting;
        {
            const std::lock_guard lock(mutex);
            page = std::move(read);
            waiting.swap(calls);
        }
        for (const auto& call : waiting) call();
    }
    // Any thread: `call` is made once the page is in, at once when it is in
    // already.
    void call_when_done(std::function<void()> call) {
        {
            const std::lock_guard lock(mutex);
            if (!page) {
                calls.push_back(std::move(call));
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

    std::mutex mutex;
    std::optional<BytesPage> page;
    std::vector<std::function<void()>> calls;
};

namespace {

// The notice's text between two of its markers; empty when the notice was not
// read whole, since part of a page may hold anything up to where it was cut,
// or when the server answered with an error page in its place.
Text between_markers(const BytesPage& notice, const Text& start, const Text& end) {
    if (failure_status(notice)) return {};
    return text_between(utf8_bytes_to_gbk(notice.body), start, end);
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

    // The limit runs out: whatever the reading brings later is not taken.
    void give_up() { give(BytesPage{}); }

  private:
    NoticeTaker take_;
};

// The reading that began `taken` milliseconds ago gives up at its limit.
void limit_reading(WindowOperations& window, const std::shared_ptr<ReadingOutcome>& outcome,
                   std::chrono::milliseconds taken = {}) {
    const auto left = std::chrono::milliseconds(notice_reading_limit_ms) - taken;
    window.call_later(static_cast<int>(left.count()), [outcome] { outcome->give_up(); });
}

// One reading of the notice page, on a thread of its own.
void read_notice(WindowOperations& window, const Text& notice_address, NoticeTaker take) {
    const auto outcome = std::make_shared<ReadingOutcome>(std::move(take));
    window.in_background([notice_address] { return fetch_bytes_page(notice_address); },
                         [outcome](const std::optional<BytesPage>& notice) {
                             outcome->give(notice.value_or(BytesPage{}));
                         });
    limit_reading(window, outcome);
}

// The first reading: the one begun ahead when there is one.
void first_reading(WindowOperations& window, const Text& notice_address,
                   const std::shared_ptr<NoticeReading>& ahead, NoticeTaker take) {
    if (!ahead) {
        read_notice(window, notice_address, std::move(take));
        return;
    }
    const auto outcome = std::make_shared<ReadingOutcome>(std::move(take));
    // Made on the reading's thread, or here when the page is in already.
    ahead->call_when_done([&window, ahead, outcome] {
        window.call_later(0, [ahead, outcome] { outcome->give(ahead->taken_page()); });
    });
    limit_reading(window, outcome,
                  std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - ahead->began));
}

// The second half of the check, once the new version has been announced:
// the download address comes from a second reading of the page, as the row
// shows it. A second reading that fails leaves the row as it is.
void show_download_address(WindowOperations& window, const BytesPage& again) {
    if (failure_status(again)) return;
    const WorkflowTexts& texts = workflow_texts();
    const Text download = between_markers(again, texts.version_end, texts.address_end);
    window.set_text(Control::编辑框2, download);
    const Text shown = window.get_text(Control::编辑框2);
    if (addresses::is_web_address(shown.view())) window.shell_open(shown);
}

// Runs `steps`, which end the check one way or another; what they throw
// (out of memory, say) ends it too, in silence, as a failed reading does.
void ending_check(const std::function<void()>& done, const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception&) {
        done();
    }
}

}  // namespace

std::shared_ptr<NoticeReading> read_notice_ahead(const Text& notice_address) {
    auto ahead = std::make_shared<NoticeReading>();
    try {
        // Detached: a program that ends before the page is in does not wait.
        std::thread([ahead, notice_address] {
            // What the reading throws makes it an unread page; let out of the
            // thread's function it would end the process.
            BytesPage page;
            try {
                page = fetch_bytes_page(notice_address);
            } catch (const std::exception&) {
                page = BytesPage{};
            }
            ahead->finish(std::move(page));
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return ahead;
}

void check_update(WindowOperations& window, const Text& notice_address, std::function<void()> done,
                  const std::shared_ptr<NoticeReading>& ahead) {
    ending_check(done, [&] {
        first_reading(window, notice_address, ahead,
                      [&window, notice_address, done](const BytesPage& notice) {
                          ending_check(done, [&] {
                              const WorkflowTexts& texts = workflow_texts();
                              const Text version =
                                  between_markers(notice, texts.version_start, texts.version_end);
                              // No version at all means the notice could not be read, not
                              // that a new version exists.
                              if (version.empty() || version == texts.own_version) {
                                  done();
                                  return;
                              }
                              window.message_box(texts.new_version_message);
                              window.set_visible(Control::编辑框2, true);
                              window.set_visible(Control::标签1, true);
                              read_notice(window, notice_address,
                                          [&window, done](const BytesPage& again) {
                                              ending_check(done, [&] {
                                                  show_download_address(window, again);
                                                  done();
                                              });
                                          });
                          });
                      });
    });
}
