// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// How a transfer ended. Callers that show only "done" or "failed" decide from
// this, never from an empty body: an empty page is an answer too.
enum class FetchOutcome {
    // No response began: the connection was refused or not made within the
    // connect limit, the proxy could not be reached or refused the way on, no byte came within the
    // idle
    // limit, or the server only pointed elsewhere and the redirect was not
    // followed (a loop, another scheme, a secure-to-plain step) or led nowhere.
    nothing_read,
    // No response began because the site's host name did not resolve here:
    // the address, not the network, is likely at fault. Through a proxy the
    // proxy resolves the name, and whatever it answers is told as for any
    // other site; a proxy whose own name does not resolve is nothing_read.
    name_not_resolved,
    // A complete response of any status, with any body, the empty one included.
    answered,
    // A response began and did not end: the connection was reset or went
    // silent, the total limit ran out, or the body was cut at the body limit.
    broken_off,
    // The caller called the transfer off before it ended: its page was no
    // longer wanted. Whatever came in is only part of the page, if that.
    called_off,
};

[[nodiscard]] constexpr std::string_view outcome_name(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::nothing_read:
            return "nothing read";
        case FetchOutcome::name_not_resolved:
            return "name not resolved";
        case FetchOutcome::answered:
            return "answered";
        case FetchOutcome::broken_off:
            return "broken off";
        case FetchOutcome::called_off:
            return "called off";
    }
    return "unknown";
}
