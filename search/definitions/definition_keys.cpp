// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/definition_keys.h"

#include <array>

// The keys of the format's documentation, sorted. A keyword search reads a
// site's HTML result pages without an account; what only describes the site
// to the servers (categories, search modes, certificates, their own testing)
// is ignored, and what would make us read another answer than the one we read
// is refused, so that a site is never searched half right.
//
// Values that decide instead of keys, checked where they are read:
//   protocol            torrent read; anything else (usenet) refused
//   settings[].type     text, password, checkbox, select, info… read;
//                       multi-select refused (templates would read a list)
//   search.paths[].method  get, post or a template read; anything else refused
//   search.paths[].response.type  html read; json and xml refused
//   download.method     get read; post refused (the page is fetched by GET)
namespace definitions::keys {

namespace {

constexpr KeyRule read(std::string_view key) { return {key, KeyUse::read, {}}; }
constexpr KeyRule ignored(std::string_view key) { return {key, KeyUse::ignored, {}}; }
constexpr KeyRule refused(std::string_view key, std::string_view why) {
    return {key, KeyUse::refused, why};
}

constexpr std::array top_rules = {
    read("id"),
    read("name"),
    read("description"),
    read("language"),
    read("type"),
    read("encoding"),
    read("links"),
    read("legacylinks"),
    read("requestDelay"),
    read("settings"),
    read("search"),
    read("download"),
    read("protocol"),
    refused("login", "the site needs an account (a login block)"),
    // The servers' own mapping of the site's categories and search modes.
    ignored("caps"),
    // Thumbprints of certificates to trust anyway: we trust none that fails.
    ignored("certificates"),
    // The servers' check of .torrent links; we hand magnets on.
    ignored("testlinktorrent"),
    // Whether the servers rewrite the site's address after a redirect.
    ignored("followredirect"),
    // Whether the servers proxy downloads.
    ignored("allowdownloadredirect"),
    // Ids of definitions this one took the place of.
    ignored("replaces"),
};

constexpr std::array setting_rules = {
    read("name"),
    read("type"),
    read("label"),
    read("default"),
    read("options"),
    refused("defaults", "a multi-select setting's defaults: templates would read a list"),
};

constexpr std::array search_rules = {
    read("paths"),
    read("inputs"),
    read("keywordsfilters"),
    read("headers"),
    read("rows"),
    read("fields"),
    read("error"),
    read("ignoreblankinputs"),
    refused("preprocessingfilters",
            "filters over the whole answer before it is read as HTML are not built"),
};

constexpr std::array path_rules = {
    read("path"),
    read("method"),
    read("inputs"),
    read("inheritinputs"),
    read("followredirect"),
    read("response"),
    refused("categories",
            "a path taken only for some of the site's categories is not built: a keyword "
            "search chooses none"),
};

constexpr std::array response_rules = {
    read("type"),
    // A message of a JSON answer that means "nothing found".
    ignored("noResultsMessage"),
};

constexpr std::array rows_rules = {
    read("selector"),
    read("after"),
    read("remove"),
    read("filters"),
    // Gives the rows a date read from a row before them; dates are not shown.
    ignored("dateheaders"),
    refused("count", "a count of results in a JSON answer is not built"),
    refused("multiple", "several results in one row of a JSON answer are not built"),
    refused("attribute", "rows inside an attribute of a JSON answer are not built"),
};

constexpr std::array field_rules = {
    read("selector"), read("attribute"), read("remove"),  read("filters"),
    read("text"),     read("optional"),  read("default"), read("case"),
};

constexpr std::array error_rules = {
    read("selector"),
    read("message"),
};

constexpr std::array filter_rules = {
    read("name"),
    read("args"),
};

constexpr std::array download_rules = {
    read("selectors"), read("infohash"), read("before"), read("error"), read("method"),
};

constexpr std::array download_selector_rules = {
    read("selector"), read("attribute"), read("remove"), read("filters"), read("usebeforeresponse"),
};

constexpr std::array infohash_rules = {
    read("hash"),
    read("title"),
    read("usebeforeresponse"),
};

constexpr std::array before_rules = {
    read("path"), read("method"), read("inputs"), read("pathselector"), read("queryseparator"),
};

}  // namespace

std::span<const KeyRule> top() { return top_rules; }
std::span<const KeyRule> setting() { return setting_rules; }
std::span<const KeyRule> search() { return search_rules; }
std::span<const KeyRule> path() { return path_rules; }
std::span<const KeyRule> response() { return response_rules; }
std::span<const KeyRule> rows() { return rows_rules; }
std::span<const KeyRule> field() { return field_rules; }
std::span<const KeyRule> error() { return error_rules; }
std::span<const KeyRule> filter() { return filter_rules; }
std::span<const KeyRule> download() { return download_rules; }
std::span<const KeyRule> download_selector() { return download_selector_rules; }
std::span<const KeyRule> infohash() { return infohash_rules; }
std::span<const KeyRule> before() { return before_rules; }

}  // namespace definitions::keys
