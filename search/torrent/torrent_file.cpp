// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/torrent_file.h"

#include <algorithm>

#include "search/torrent/bencode.h"
#include "search/torrent/html_body.h"
#include "search/torrent/utf8_character.h"
#include "text/codepage.h"

namespace {

using bencode::Kind;
using bencode::Value;

TorrentReading refused(TorrentFault fault, std::size_t at) {
    TorrentReading reading;
    reading.fault = fault;
    reading.at = at;
    return reading;
}

std::size_t offset_in(std::string_view bytes, const Value& value) {
    return static_cast<std::size_t>(value.encoded().data() - bytes.data());
}

std::optional<Value> find_of_kind(const Value& dictionary, std::string_view key, Kind kind) {
    std::optional<Value> value = dictionary.find(key);
    if (value && value->kind() != kind) return std::nullopt;
    return value;
}

// Which versions the info dictionary carries; nothing when it is none of
// them, or names a version this program does not know.
std::optional<TorrentVersion> version_of(const Value& info) {
    const std::optional<Value> pieces = find_of_kind(info, "pieces", Kind::string);
    const bool v1 = pieces && pieces->string().size() % Sha1Digest{}.size() == 0;
    const std::optional<Value> meta_version = info.find("meta version");
    if (!meta_version) return v1 ? std::optional(TorrentVersion::v1) : std::nullopt;
    if (meta_version->kind() != Kind::integer || meta_version->integer() != 2 ||
        !find_of_kind(info, "file tree", Kind::dictionary)) {
        return std::nullopt;
    }
    return v1 ? TorrentVersion::hybrid : TorrentVersion::v2;
}

// A name that a client would take as a path leaves the download folder.
bool is_unsafe_name(std::string_view name) {
    return name == "." || name == ".." || name.find('/') != std::string_view::npos ||
           name.find('\0') != std::string_view::npos;
}

bool names_gbk(std::string_view encoding) {
    for (const std::string_view gbk : {"gbk", "gb2312", "gb18030", "cp936"}) {
        if (encoding.size() == gbk.size() &&
            std::equal(encoding.begin(), encoding.end(), gbk.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
            })) {
            return true;
        }
    }
    return false;
}

// Fills the name; gives the fault of a name that is present but no string,
// or unsafe. A name that is no UTF-8 under an "encoding" of the GBK family,
// as Chinese makers of old wrote it, is converted; one in any other code
// page stays as its bytes.
TorrentFault read_name(const Value& root, const Value& info, Torrent& torrent) {
    const std::optional<Value> name = info.find("name");
    const std::optional<Value> utf8_name = info.find("name.utf-8");
    for (const std::optional<Value>& given : {name, utf8_name}) {
        if (given && given->kind() != Kind::string) return TorrentFault::not_a_torrent;
        if (given && is_unsafe_name(given->string())) return TorrentFault::name_unsafe;
    }
    if (utf8_name && utf8_character::is_utf8(utf8_name->string())) {
        torrent.name = utf8_name->string();
    } else if (name) {
        torrent.name = name->string();
    }
    torrent.name_is_utf8 = utf8_character::is_utf8(torrent.name);
    const std::optional<Value> encoding = find_of_kind(root, "encoding", Kind::string);
    if (!torrent.name_is_utf8 && encoding && names_gbk(encoding->string())) {
        // Safe names hold no NUL, so Text keeps every byte.
        torrent.name = gbk_to_utf8(Text(torrent.name)).str();
        torrent.name_is_utf8 = true;
    }
    return TorrentFault::none;
}

// Trackers are hints beside the hash: an entry of the wrong shape costs only
// itself. A tier written as a bare string, as some old makers did, is a tier
// of one.
void read_trackers(const Value& root, Torrent& torrent) {
    if (const std::optional<Value> announce = find_of_kind(root, "announce", Kind::string)) {
        torrent.announce = announce->string();
    }
    const std::optional<Value> list = find_of_kind(root, "announce-list", Kind::list);
    if (!list) return;
    Value::Items tiers = list->items();
    while (const std::optional<Value> tier = tiers.next()) {
        std::vector<std::string> addresses;
        if (tier->kind() == Kind::string) addresses.emplace_back(tier->string());
        if (tier->kind() == Kind::list) {
            Value::Items items = tier->items();
            while (const std::optional<Value> item = items.next()) {
                if (item->kind() == Kind::string) addresses.emplace_back(item->string());
            }
        }
        if (!addresses.empty()) torrent.tiers.push_back(std::move(addresses));
    }
}

bool take_hashes(std::string_view info, Torrent& torrent) {
    if (torrent.version != TorrentVersion::v2) {
        torrent.sha1 = sha1_of(info);
        if (!torrent.sha1) return false;
    }
    if (torrent.version != TorrentVersion::v1) {
        torrent.sha256 = sha256_of(info);
        if (!torrent.sha256) return false;
    }
    return true;
}

// The reading of bytes that are no web page by their look.
TorrentReading read_bencoded(std::string_view bytes) {
    const bencode::Checked checked = bencode::check(bytes);
    if (checked.fault != TorrentFault::none) return refused(checked.fault, checked.at);
    const Value& root = *checked.value;
    const std::optional<Value> info = find_of_kind(root, "info", Kind::dictionary);
    if (!info) return refused(TorrentFault::not_a_torrent, 0);
    const std::size_t info_at = offset_in(bytes, *info);

    TorrentReading reading;
    Torrent& torrent = reading.torrent;
    torrent.info = {info_at, info->encoded().size()};
    const std::optional<TorrentVersion> version = version_of(*info);
    if (!version) return refused(TorrentFault::not_a_torrent, info_at);
    torrent.version = *version;
    if (const TorrentFault fault = read_name(root, *info, torrent); fault != TorrentFault::none) {
        return refused(fault, info_at);
    }
    read_trackers(root, torrent);
    if (!take_hashes(info->encoded(), torrent)) return refused(TorrentFault::hash_failed, 0);
    return reading;
}

}  // namespace

TorrentReading read_torrent(std::string_view bytes, std::string_view content_type) {
    if (bytes.size() > max_torrent_size) return refused(TorrentFault::too_large, max_torrent_size);
    if (starts_like_markup(bytes)) return refused(TorrentFault::html_page, 0);
    TorrentReading reading = read_bencoded(bytes);
    if (reading.fault != TorrentFault::none && is_html_content_type(content_type)) {
        return refused(TorrentFault::html_page, 0);
    }
    return reading;
}

std::string hash_name(const Torrent& torrent) {
    if (torrent.sha1) return hex_of(*torrent.sha1);
    if (torrent.sha256) return hex_of(*torrent.sha256);
    return {};
}
