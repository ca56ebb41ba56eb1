// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/addresses.h"
#include "search/definitions/definition_loader.h"
#include "search/definitions/refusal_line.h"

namespace {

constexpr std::string_view file = "sites/f.yml";

// "FILE: reason" or "FILE:LINE: reason", with LINE within the file.
bool names_file_and_line(std::string_view refusal, int lines) {
    if (!refusal.starts_with(file) || refusal.size() < file.size() + 2) return false;
    refusal.remove_prefix(file.size());
    if (refusal.starts_with(": ")) return true;
    if (!refusal.starts_with(':')) return false;
    refusal.remove_prefix(1);
    int line = 0;
    std::size_t digits = 0;
    while (digits < refusal.size() && digits < 9 && refusal[digits] >= '0' &&
           refusal[digits] <= '9') {
        line = line * 10 + (refusal[digits] - '0');
        ++digits;
    }
    return digits > 0 && line >= 1 && line <= lines && refusal.substr(digits).starts_with(": ");
}

bool within(int line, int lines) { return line >= 1 && line <= lines; }

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// At most the lines yaml-cpp can count: every line end it may know (LF, CR,
// NEL, LS, PS) counted as one, and a last line without its end.
int most_lines(std::string_view bytes) {
    std::size_t ends = 0;
    for (const std::string_view end : {"\n", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        ends += occurrences(bytes, end);
    }
    return static_cast<int>(std::min<std::size_t>(ends + 1, 1'000'000'000));
}

}  // namespace

// The input is a definition file's bytes. Whatever they are, the reading
// ends with a site or a refusal of one line that names the file and a line
// of it; a site has an id of one word, web addresses for links, a title
// field, and lines within the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int lines = most_lines(bytes);
    const definitions::Reading reading = definitions::load_definition(file, bytes);
    fuzz_require((reading.site() == nullptr) != (reading.refusal() == nullptr),
                 "a site or a refusal");
    if (const std::string* refusal = reading.refusal()) {
        fuzz_require(refusal->find_first_of("\n\r") == std::string::npos, "a refusal is one line");
        fuzz_require(refusal->size() <= definitions::longest_refusal + 3, "a refusal is short");
        fuzz_require(names_file_and_line(*refusal, lines),
                     "a refusal names the file and a line of it");
        return 0;
    }
    const definitions::SiteDefinition& site = *reading.site();
    fuzz_require(!site.id.empty() && site.id.find_first_of(" \t\n") == std::string::npos,
                 "an id is one word");
    fuzz_require(!site.links.empty(), "a site has an address");
    for (const definitions::Written& link : site.links) {
        fuzz_require(addresses::is_web_address(link.text), "a link is a web address");
        fuzz_require(within(link.line, lines), "a link's line is in the file");
    }
    fuzz_require(!site.search.paths.empty() && !site.search.rows.selector.text.empty(),
                 "a search has paths and rows");
    for (const definitions::Field& field : site.search.fields) {
        fuzz_require(within(field.selection.line, lines), "a field's line is in the file");
    }
    return 0;
}
