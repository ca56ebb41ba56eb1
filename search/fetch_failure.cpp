// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/fetch_failure.h"

#include "search/texts.h"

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

std::optional<Text> failure_status(const Page& page) {
    return failure_status(page.outcome, page.status);
}

std::optional<Text> failure_status(const BytesPage& page) {
    return failure_status(page.outcome, page.status);
}
