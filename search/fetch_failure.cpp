// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/fetch_failure.h"

#include "search/texts.h"
#include "text/text_ops.h"
#include "web/url_resolve.h"

std::optional<Text> failure_status(FetchOutcome outcome, long status) {
    const WorkflowTexts& texts = workflow_texts();
    switch (outcome) {
        case FetchOutcome::answered:
            if (is_error_status(status)) return http_refusal_status(static_cast<int>(status));
            return std::nullopt;
        case FetchOutcome::name_not_resolved:
            return texts.site_not_found;
        case FetchOutcome::refused:
            return texts.site_not_answering;
        case FetchOutcome::nothing_read:
        case FetchOutcome::broken_off:
        case FetchOutcome::called_off:
            break;
    }
    return texts.fetch_failed;
}

namespace {

std::optional<Text> fault_status(AuthorityFault fault) {
    const WorkflowTexts& texts = workflow_texts();
    switch (fault) {
        case AuthorityFault::none:
        // A row's address has come through whole_address, which
        // percent-encodes every blank and control byte it keeps; were one
        // left, the fetch would refuse the address as malformed.
        case AuthorityFault::blank_or_control:
            break;
        case AuthorityFault::other_scheme:
            return texts.address_other_scheme;
        case AuthorityFault::no_host:
        case AuthorityFault::bracket_not_closed:
        case AuthorityFault::text_after_bracket:
        case AuthorityFault::stray_bracket:
        case AuthorityFault::not_ipv6:
        case AuthorityFault::zone_id:
            return texts.address_bad_host;
        case AuthorityFault::empty_port:
        case AuthorityFault::bad_port:
            return texts.address_bad_port;
        case AuthorityFault::broken_character:
            return texts.address_broken_character;
        case AuthorityFault::bad_international_host:
            return texts.address_bad_international_host;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Text> address_status(const Text& address) {
    // A detail address is a whole reference: "javascript:x" has a scheme of
    // its own, where an address given without one would read it as a host.
    const Text scheme = reference_scheme(address);
    if (!scheme.empty() && !equal_ignoring_case(scheme, "http") &&
        !equal_ignoring_case(scheme, "https")) {
        return fault_status(AuthorityFault::other_scheme);
    }
    return fault_status(split_url(address).fault);
}

std::optional<Text> failure_status(const Page& page) {
    return failure_status(page.outcome, page.status);
}

std::optional<Text> failure_status(const BytesPage& page) {
    return failure_status(page.outcome, page.status);
}
