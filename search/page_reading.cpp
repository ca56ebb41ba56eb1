// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/page_reading.h"

#include "search/page_text.h"
#include "search/texts.h"
#include "text/between.h"
#include "text/html_references.h"
#include "web/url_resolve.h"

std::vector<ResultRow> finished_rows(const Page& page) {
    std::vector<ResultRow> rows = read_result_rows(searched_page_text(page.address, page));
    for (ResultRow& row : rows) {
        row.detail_address = whole_address(
            page.address,
            decode_character_references(row.detail_address, ReferencePlace::attribute));
    }
    return rows;
}

Text magnet_on_page(const Page& page) {
    const WorkflowTexts& texts = workflow_texts();
    return decode_character_references(
        text_between(searched_page_text(page.address, page), texts.magnet_start, texts.magnet_end),
        ReferencePlace::attribute);
}
