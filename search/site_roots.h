// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "text/text.h"
#include "web/http_request.h"
#include "web/keep_going.h"

// For the workflows' own files only: the search library's public headers
// speak Text alone.
//
// Sites move and keep mirrors, so a search may be given several roots. A page
// is read from the first root that answers as a site; the next is tried only
// when one fails as a site, never for what it answers (a page without results
// or a 404 is the site's answer, and a mirror would only hide it).

// A page, the root that gave it, and where that root has moved.
struct RootPage {
    Page page;
    // The first root that answered as a site, else the last one tried.
    Text root;
    // The root's new address when it redirected there for good (301 or 308),
    // written as a root; empty when it has not moved.
    Text moved_root;
};

// Whether `page` shows its site failing: its name did not resolve, it
// refused the connection, nothing came within the limits, or it answered
// with a status from 500 to 599.
[[nodiscard]] bool failed_as_site(const Page& page);

// The page at `path` (beginning with "/") under each of `roots` (at least
// one) in turn, until one answers as a site. With CHENGLAN_DEBUG set, each
// root passed over is named on standard error, with why.
[[nodiscard]] RootPage fetch_from_roots(const std::vector<Text>& roots, const Text& path,
                                        const KeepGoing& keep_going);

// The root that `root` + `path` has moved to when it was read from
// `moved_address`: what stands before `path` there, or else the scheme and
// authority of `moved_address`. Empty when that is `root` itself.
[[nodiscard]] Text moved_root(const Text& root, const Text& path, const Text& moved_address);
