// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/magnet.h"

#include "search/desktop.h"
#include "search/fetch_failure.h"
#include "search/hand_off_outcome.h"
#include "search/page_reading.h"
#include "search/texts.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "text/text_ops.h"
#include "web/http_request.h"

void hand_over_magnet(const WindowParts& window, const Text& magnet, MagnetUse use) {
    const WorkflowTexts& texts = workflow_texts();
    if (use == MagnetUse::copy) {
        window.desktop.set_clipboard(magnet);
        window.view.show_status(texts.magnet_copied);
        return;
    }
    follow_hand_off(window, window.desktop.open_address(magnet), magnet, texts.magnet_opened,
                    texts.magnet_not_taken);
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
