// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_choice.h"

#include <algorithm>
#include <optional>

#include "search/definitions/site_catalog.h"
#include "search/shown_text.h"
#include "web/url_parts.h"

namespace site_choice {

namespace {

// A root as a definition writes its links: the address and "/".
std::string as_link(std::string root) {
    // Adds "/" only when it is missing, so "x" becomes "x/" and "x/" stays "x/". Given roots, old
    // links and current links all pass through it, so every comparison and duplicate check sees
    // one form.
    if (!root.ends_with('/')) root += '/';
    return root;
}

// Each old link is brought to the "/" form before comparing, so it matches whether the definition
// writes it with the slash or without it.
bool is_legacy(const reading::CompiledSite& site, const std::string& link) {
    return std::any_of(site.legacy_links.begin(), site.legacy_links.end(),
                       [&](const std::string& old) { return as_link(old) == link; });
}

// Keeps the order in which links first come and drops repeats. A person who gives both an old
// address and the current one gets the current link only once.
void add_once(std::vector<Text>& roots, const std::string& link) {
    const Text root(link);
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
}

}  // namespace

// The window shows the name, or the id when the definition has no name. Each given root is kept,
// or replaced by the site's first link when it is an old address. The site's own links are used
// only when no root was given.
ChosenSite chosen_site(std::shared_ptr<const reading::CompiledSite> site,
                       reading::SettingValues settings, const std::vector<Text>& given) {
    ChosenSite chosen;
    chosen.name = site->name.empty() ? site->id : site->name;
    for (const Text& root : given) {
        const std::string link = as_link(root.str());
        // The check for links comes first so that front() below is never called on an empty list.
        // A site with no current link keeps an old root as given.
        if (!site->links.empty() && is_legacy(*site, link)) {
            const std::string& now = site->links.front();
            chosen.told.push_back(
                "chenglan: " + shown_address(Text(link), AddressCode::utf8).str() +
                " is an old address of site " + site->id + "; reading " +
                shown_address(Text(now), AddressCode::utf8).str() + " in its place");
            add_once(chosen.site.roots, as_link(now));
        } else {
            add_once(chosen.site.roots, link);
        }
    }
    // Given roots are never merged with the site's links. With no given roots and no links, the
    // roots stay empty.
    if (chosen.site.roots.empty()) {
        for (const std::string& link : site->links) add_once(chosen.site.roots, as_link(link));
    }
    // Comes after the loop because the loop still reads through `site`. Moving it earlier would
    // leave the pointer empty.
    chosen.site.definition =
        DefinitionSite{.compiled = std::move(site), .settings = std::move(settings)};
    return chosen;
}

std::variant<std::shared_ptr<const reading::CompiledSite>, std::string> find_site(
    const std::vector<std::string>& folders, std::string_view id) {
    const std::optional<definitions::Reading> found = definitions::find_site(folders, id);
    if (!found) {
        std::string why = "no site definition has the id " + shown_text::quoted(id);
        // Only names a folder when there is one; with no folders the line ends after the quoted
        // id.
        if (!folders.empty()) why += " (a person's own go in " + folders.front() + ")";
        return why;
    }
    // A definition that was found but could not be read gives its own refusal. A compile refusal
    // is the third way to fail, after this one and a missing id.
    if (const std::string* refusal = found->refusal()) return *refusal;
    auto compiled = reading::compile_site(*found->site(), found->file);
    if (std::string* refusal = std::get_if<std::string>(&compiled)) return std::move(*refusal);
    return std::make_shared<const reading::CompiledSite>(
        std::get<reading::CompiledSite>(std::move(compiled)));
}

// Answers from the first folder alone when a file named after the id there reads and compiles,
// marked unsettled. Otherwise it gives find_site's answer, marked settled.
QuickFind find_site_quickly(const std::vector<std::string>& folders, std::string_view id) {
    // The person's own folder only: a file named after the id there stands
    // before every system file, and only the person's own files before it
    // can hide it.
    const std::vector<std::string> own(folders.begin(),
                                       folders.begin() + (folders.empty() ? 0 : 1));
    // A named file that is refused, or fails to compile, falls through silently to find_site. That
    // later search then tells of the problem if the full look confirms it.
    if (const std::optional<definitions::Reading> named = definitions::find_named_site(own, id);
        named && named->site() != nullptr) {
        auto compiled = reading::compile_site(*named->site(), named->file);
        if (auto* site = std::get_if<reading::CompiledSite>(&compiled)) {
            return {std::make_shared<const reading::CompiledSite>(std::move(*site)), false};
        }
    }
    // A refusal is told only once a look at every file confirms it.
    return {find_site(folders, id), true};
}

}  // namespace site_choice
