// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/magnet.h"

#include <cstdint>

#include "search/desktop.h"
#include "search/fetch_failure.h"
#include "search/page_reading.h"
#include "search/texts.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "text/text_ops.h"
#include "web/http_request.h"

namespace {

// A hand-off that counted as taken while its handler still ran, and then
// failed: the link goes to the clipboard as for any link no program took,
// unless a newer status has been shown since, which is not to be undone.
void watch_late_failure(const WindowParts& window, const Text& magnet,
                        const Desktop::HandOff& hand_off, std::uint64_t shown) {
    if (!hand_off.failed_later || !hand_off.failed_later()) return;
    window.scheduler.run_exclusive([&] {
        if (window.view.statuses_shown() != shown) return;
        window.desktop.set_clipboard(magnet);
        window.view.show_status(workflow_texts().magnet_not_taken);
    });
}

}  // namespace

void hand_over_magnet(const WindowParts& window, const Text& magnet, MagnetUse use) {
    const WorkflowTexts& texts = workflow_texts();
    if (use == MagnetUse::copy) {
        window.desktop.set_clipboard(magnet);
        window.view.show_status(texts.magnet_copied);
        return;
    }
    const Desktop::HandOff hand_off = window.desktop.open_address(magnet);
    if (hand_off.taken) {
        std::uint64_t shown = 0;
        window.scheduler.run_exclusive([&] {
            window.view.show_status(texts.magnet_opened);
            shown = window.view.statuses_shown();
        });
        watch_late_failure(window, magnet, hand_off, shown);
        return;
    }
    // Nothing on this desktop takes magnet links: the link is kept for a
    // download tool elsewhere instead of being lost.
    window.desktop.set_clipboard(magnet);
    window.view.show_status(texts.magnet_not_taken);
}

bool is_magnet_link(const Text& address) { return starts_with_ignoring_case(address, "magnet:"); }

void resolve_magnet(const WindowParts& window, const Text& link, MagnetUse use) {
    // A row may name its magnet link itself: there is no page to read.
    if (is_magnet_link(link)) {
        hand_over_magnet(window, link, use);
        return;
    }
    if (const auto fault = address_status(link)) {
        window.view.show_status(*fault);
        return;
    }
    const WorkflowTexts& texts = workflow_texts();
    window.view.show_status(texts.resolving_two_dots);
    const Page fetched = fetch_page(link, window.scheduler.while_open());
    // A link cut from part of a page could be cut short, or be the wrong one;
    // an error page holds none.
    if (const auto failure = failure_status(fetched)) {
        window.view.show_status(*failure);
        return;
    }
    window.view.show_status(texts.resolving_three_dots);
    const Text magnet = magnet_on_page(fetched);
    window.view.show_status(texts.resolving_one_dot);
    if (!is_magnet_link(magnet)) {
        window.view.show_status(texts.magnet_not_found);
        return;
    }
    hand_over_magnet(window, magnet, use);
}
