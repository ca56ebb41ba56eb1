// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/magnet.h"
#include "search/page_reading.h"
#include "search/page_text.h"
#include "search/texts.h"
#include "text/between.h"
#include "text/html_references.h"
#include "text/percent.h"

// The input is a detail page as the site sends it; the link is cut out of it
// as a double-click does, through the unit that reads it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkflowTexts& texts = workflow_texts();
    const Page fetched{.body = Bytes(data, size),
                       .outcome = FetchOutcome::answered,
                       .status = 200,
                       .content_type = Text("text/html"),
                       .address = Text("http://fuzz.example/d/1.html"),
                       .moved_for_good_to = {}};
    const Text magnet = magnet_on_page(fetched);
    const Text page = searched_page_text(fetched.address, fetched);
    const Text written = text_between(page, texts.magnet_start, texts.magnet_end);
    fuzz_require(contains(page, texts.magnet_start + written + texts.magnet_end) || written.empty(),
                 "the link stands between the markers");
    fuzz_require(magnet == decode_character_references(written, ReferencePlace::attribute),
                 "the link is what its href means");
    fuzz_require(magnet.size() <= written.size(), "references never grow the link");
    (void)is_magnet_link(magnet);
    return 0;
}
