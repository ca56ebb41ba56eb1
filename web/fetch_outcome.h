// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// How a transfer ended. Callers that show only "done" or "failed" decide from
// this, never from an empty body: an empty page is an answer too.
//
// Only the first hop, the address that the caller asked for, can make the
// address itself look wrong (name_not_resolved, refused): a redirect is the
// site's doing, so a later hop that fails is nothing_read, a failure of that
// run. Through a proxy the proxy reaches the site, and whatever it answers is
// told as for any other site; a proxy that cannot be reached is nothing_read.
enum class FetchOutcome {
    // No response began: the connection was not made within the connect
    // limit, the proxy could not be reached or refused the way on, no byte
    // came within the idle limit, a redirect's target could not be reached,
    // or the server only pointed elsewhere and the redirect was not followed
    // (a loop, another scheme, a secure-to-plain step).
    nothing_read,
    // No response began because the requested host's name did not resolve
    // here: the address, not the network, is likely at fault.
    name_not_resolved,
    // No response began because the requested host refused the connection:
    // nothing listens at that address and port. Told only for a direct
    // transfer, since through a proxy it is the proxy's host that refuses.
    refused,
    // A complete response of any status, with any body, the empty one
    // included.
    answered,
    // A response began and did not end: the connection was reset or went
    // silent, the total limit ran out, or the body was cut at the body limit.
    broken_off,
    // The caller called the transfer off before it ended: its page was no
    // longer wanted. Whatever came in is only part of the page, if that.
    called_off,
};

// A status by which the server refuses the request (4xx) or fails at it
// (5xx): the body that comes with it is not the page asked for.
[[nodiscard]] constexpr bool is_error_status(long status) { return status >= 400 && status <= 599; }

// The outcome in the words of the CHENGLAN_DEBUG line, which the manual
// pages list.
[[nodiscard]] constexpr std::string_view outcome_name(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::nothing_read:
            return "nothing read";
        case FetchOutcome::name_not_resolved:
            return "name not resolved";
        case FetchOutcome::refused:
            return "refused";
        case FetchOutcome::answered:
            return "answered";
        case FetchOutcome::broken_off:
            return "broken off";
        case FetchOutcome::called_off:
            return "called off";
    }
    return "unknown";
}
