// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/addresses.h"

// The settings file's format, read exactly as written:
// - An optional UTF-8 byte-order mark at the very start is skipped.
// - Lines end with LF or CRLF; blanks (space, tab) at a line's ends do not
//   count.
// - An empty line, or one that begins with "#" or ";", is a comment.
// - A line "[name]" begins a section. Keys before the first section count,
//   and so do keys under "[General]", where Qt's own settings files and many
//   other INI files put them. A section "[site:ID]" holds the settings of
//   the site definition whose id is ID: any key, the definition's setting
//   names, each value read by the rules below. Keys of the program's in any
//   other section are named and passed over. A line that begins with "[" but
//   is not a whole "[name]" is a bad line, and begins nothing.
// - Every other line is "key=value": the key is the text before the first
//   "=", the value the text after it, neither with the blanks at its ends.
//   Keys are the options' names, in that letter case; any other key is
//   named, with the known key it most resembles when there is one.
// - A value that begins and ends with a double quote is the text between the
//   two. Nothing else in a value means anything: ";", ",", "\", "#" and
//   quotes stay as written. An empty value ("key=" or key="") is refused.
// - A search-root value holds one or more addresses, parted by blanks.
// Whatever cannot be used as written is refused with a line naming the file
// and the key or line, never changed. A line or value is quoted as
// shown_text::quoted does it: short, and with what is not printable escaped.
namespace settings_file {

// The key that turns the update check at start-up on or off.
inline constexpr const char* update_check_key = "update-check";
// The key that chooses a site definition by its id.
inline constexpr const char* site_key = "site";
// What begins the header of a site's own section, "[site:ID]".
inline constexpr std::string_view site_section_prefix = "[site:";
// The key that turns the keeping of searched keywords on or off.
inline constexpr const char* history_key = "history";
// The section whose keys count as keys outside any section.
inline constexpr std::string_view general_section = "[General]";
// The largest settings file that is read or rewritten: far more than the few
// lines a settings file holds.
inline constexpr std::size_t size_limit = std::size_t{64} * 1024;

// A site's settings by name (as reading::SettingValues holds them).
using SiteSettingValues = std::map<std::string, std::string, std::less<>>;
// Each site's settings, by the site's id.
using SiteSettings = std::map<std::string, SiteSettingValues, std::less<>>;

struct Reading {
    // The two addresses the file gives; empty for one it does not give.
    addresses::GivenAddresses given;
    // update-check: true for "on", false for "off"; nothing when the file
    // gives no value that can be used.
    std::optional<bool> update_check;
    // history: as update_check.
    std::optional<bool> history;
    // site: the id of the site definition chosen; empty when not given.
    std::string site;
    // The [site:ID] sections' settings; a section that sets nothing is not
    // here.
    SiteSettings site_settings;
    // One line (without line end) for each line of the file passed over.
    std::vector<std::string> refusals;
};

// What the file at `path`, holding `contents`, gives.
[[nodiscard]] Reading read(const std::string& path, std::string_view contents);

// `line` without the blanks at its ends.
[[nodiscard]] std::string_view without_blanks(std::string_view line);
// "[name]" with a name that holds no bracket.
[[nodiscard]] bool is_section_header(std::string_view line);

// The key of the program's that `key` most resembles (letter case, "_" for
// "-" and up to two letters wrong, missing or extra); empty when none does.
[[nodiscard]] std::string resembling_key(std::string_view key);

}  // namespace settings_file
