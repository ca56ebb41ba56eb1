// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/update_check.h"

#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "search/texts.h"
#include "search/window_operations.h"
#include "text/between.h"
#include "text/codepage.h"
#include "text/text_ops.h"
#include "web/fetch_bytes.h"

// Shared by the reading's own thread, which finishes it, and the window's
// thread, which waits for it and takes the page.
struct NoticeReading {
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
// read whole, since part of a page may hold anything up to where it was cut.
Text between_markers(const BytesPage& notice, const Text& start, const Text& end) {
    if (notice.outcome != FetchOutcome::answered) return {};
    return text_between(utf8_bytes_to_gbk(notice.body), start, end);
}

// One reading of the notice page. The window takes no input until it is in,
// but goes on painting.
BytesPage read_notice(WindowOperations& window, const Text& notice_address) {
    return window.run_blocking_for_result(
        [notice_address] { return fetch_bytes_page(notice_address); });
}

// The first reading: the one begun ahead when there is one, waited for on
// the thread that reads it.
BytesPage first_reading(WindowOperations& window, const Text& notice_address,
                        const std::shared_ptr<NoticeReading>& ahead) {
    if (!ahead) return read_notice(window, notice_address);
    const bool done = window.wait_blocking(
        [ahead](std::function<void()> call) { ahead->call_when_done(std::move(call)); });
    return done ? ahead->taken_page() : BytesPage{};
}

}  // namespace

std::shared_ptr<NoticeReading> read_notice_ahead(const Text& notice_address) {
    auto ahead = std::make_shared<NoticeReading>();
    try {
        // Detached: a program that ends before the page is in does not wait.
        std::thread([ahead, notice_address] {
            ahead->finish(fetch_bytes_page(notice_address));
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return ahead;
}

bool is_web_address(const Text& address) {
    return starts_with_ignoring_case(address, "http://") ||
           starts_with_ignoring_case(address, "https://");
}

void check_update(WindowOperations& window, const Text& notice_address,
                  const std::shared_ptr<NoticeReading>& ahead) {
    const WorkflowTexts& texts = workflow_texts();
    const BytesPage notice = first_reading(window, notice_address, ahead);
    const Text version = between_markers(notice, texts.version_start, texts.version_end);
    // No version at all means the notice could not be read, not that a new
    // version exists.
    if (version.empty() || version == texts.own_version) return;

    window.message_box(texts.new_version_message);
    window.set_visible(Control::编辑框2, true);
    window.set_visible(Control::标签1, true);
    // The address comes from a second reading of the page, as the row shows
    // it. A second reading that fails leaves the row as it is.
    const BytesPage again = read_notice(window, notice_address);
    if (again.outcome != FetchOutcome::answered) return;
    const Text download = between_markers(again, texts.version_end, texts.address_end);
    window.set_text(Control::编辑框2, download);
    const Text shown = window.get_text(Control::编辑框2);
    if (is_web_address(shown)) window.shell_open(shown);
}
