// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/fetch_failure.h"

#include "search/texts.h"

const Text& fetch_failure_status(FetchOutcome outcome) {
    const WorkflowTexts& texts = workflow_texts();
    return outcome == FetchOutcome::name_not_resolved ? texts.site_not_found : texts.fetch_failed;
}
