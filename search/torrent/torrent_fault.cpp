// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/torrent_fault.h"

std::string_view describe(TorrentFault fault) {
    switch (fault) {
        case TorrentFault::none:
            return "the torrent file is sound";
        case TorrentFault::too_large:
            return "the torrent file is too large";
        case TorrentFault::html_page:
            return "the site sent a web page (perhaps a login or an error), not a torrent file";
        case TorrentFault::ends_early:
            return "the torrent file ends early: it was cut off";
        case TorrentFault::runs_past_end:
            return "the torrent file runs past its end: bytes follow its data";
        case TorrentFault::string_too_long:
            return "a string in the torrent file is longer than the file";
        case TorrentFault::bad_integer:
            return "a number in the torrent file is malformed or out of range";
        case TorrentFault::bad_string_length:
            return "a string's length in the torrent file is malformed";
        case TorrentFault::unexpected_byte:
            return "the torrent file holds a byte where a value should start";
        case TorrentFault::key_not_string:
            return "a key in the torrent file is not a string";
        case TorrentFault::keys_out_of_order:
            return "keys in the torrent file are out of order or repeated";
        case TorrentFault::nested_too_deep:
            return "the torrent file is nested too deep";
        case TorrentFault::not_a_torrent:
            return "the file is not a torrent: it has no info dictionary of a known version";
        case TorrentFault::name_unsafe:
            return "the torrent's name is unsafe: it would leave its folder";
        case TorrentFault::hash_failed:
            return "the torrent's info-hash could not be computed";
    }
    return "the torrent file has an unknown fault";
}
