// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_resolve.h"

#include <string>
#include <string_view>

#include "text/percent.h"
#include "web/address_cut.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A reference cut into its five components (RFC 3986 appendix B); a
// component that is absent is told apart from one that is empty.
struct Components {
    std::string_view scheme;
    bool has_scheme = false;
    std::string_view authority;
    bool has_authority = false;
    std::string_view path;
    std::string_view query;
    bool has_query = false;
    std::string_view fragment;
    bool has_fragment = false;
};

// The fragment is cut off before the query, so a "?" after the first "#" stays in the fragment:
// "p?q#f?g" gives query "q" and fragment "f?g". The authority is only looked for in what is left
// once the scheme, fragment and query are gone.
Components components_of(std::string_view text) {
    Components parts;
    if (const std::size_t colon = scheme_end(text); colon != npos) {
        parts.has_scheme = true;
        parts.scheme = text.substr(0, colon);
        // The colon goes with the scheme, so a following "//" is still at the front for the
        // authority test below.
        text.remove_prefix(colon + 1);
    }
    if (const std::size_t hash = text.find('#'); hash != npos) {
        parts.has_fragment = true;
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != npos) {
        parts.has_query = true;
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        // Byte by byte: no byte that ends an authority is a GBK trail byte.
        const AddressCut cut = cut_authority_at(text, 2, AddressCode::utf8);
        parts.has_authority = true;
        // The authority runs from just after "//" to the cut's end, and whatever the cut leaves
        // becomes the path.
        parts.authority = text.substr(2, cut.authority_end - 2);
        text = cut.rest;
    }
    parts.path = text;
    return parts;
}

// RFC 3986 section 5.2.4.
std::string remove_dot_segments(std::string_view input) {
    // Each pass moves one segment to the output or drops a dot segment. For example,
    // "/a/b/../c/./d" appends "/a" and "/b", then "/../c" removes "/b", and "/./" shrinks to "/",
    // giving "/a/c/d".
    std::string output;
    while (!input.empty()) {
        // A leading "../" has nothing above it to climb to, so it is simply dropped.
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./") || input.starts_with("/./")) {
            // "./" goes; "/./" becomes "/".
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const std::size_t last = output.rfind('/');
            // Removes the last output segment with its "/", or all of the output when it holds no
            // "/".
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // The search starts at 1, so a segment keeps its leading "/" and ends before the next
            // one. In "/x/y", "/x" is taken first.
            const std::size_t next = input.find('/', 1);
            const std::size_t length = next == npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

// RFC 3986 section 5.2.3.
std::string merge(const Components& base, std::string_view reference_path) {
    // Built by appending: GCC 12 at -O3 takes `"/" + std::string` for an
    // overlapping copy.
    std::string merged;
    if (base.has_authority && base.path.empty()) {
        merged = "/";
    } else if (const std::size_t last = base.path.rfind('/'); last != npos) {
        // The base path is kept up to and including its last "/": base "/a/b" with reference "c"
        // gives "/a/c". A base path without "/" keeps nothing, so the reference path stands alone.
        merged = base.path.substr(0, last + 1);
    }
    merged.append(reference_path);
    return merged;
}

// The target's components for a reference without a scheme: RFC 3986
// section 5.2.2.
struct Target {
    std::string_view scheme;
    bool has_scheme = false;
    std::string_view authority;
    bool has_authority = false;
    std::string path;
    std::string_view query;
    bool has_query = false;
};

Target target_of(const Components& base, const Components& reference) {
    // The reference's authority and query are assumed here, and the path is filled in below. A
    // protocol-relative reference like "//h/p" keeps only the base's scheme.
    Target target{base.scheme, base.has_scheme, reference.authority, reference.has_authority,
                  {},          reference.query, reference.has_query};
    if (reference.has_authority) {
        target.path = remove_dot_segments(reference.path);
        return target;
    }
    target.authority = base.authority;
    target.has_authority = base.has_authority;
    // An empty reference path reuses the base path. The base query is kept only when the reference
    // has none, so "#f" keeps both the base path and query, while "?q" replaces only the query.
    if (reference.path.empty()) {
        target.path = std::string(base.path);
        if (!reference.has_query) {
            target.query = base.query;
            target.has_query = base.has_query;
        }
    } else if (reference.path.starts_with('/')) {
        target.path = remove_dot_segments(reference.path);
    } else {
        target.path = remove_dot_segments(merge(base, reference.path));
    }
    return target;
}

// RFC 3986 section 5.3.
std::string recomposed(const Target& target, const Components& reference) {
    std::string out;
    if (target.has_scheme) out.append(target.scheme).append(":");
    if (target.has_authority) out.append("//").append(target.authority);
    out.append(target.path);
    if (target.has_query) out.append("?").append(target.query);
    // The fragment always comes from the reference, because Target carries none and the base's
    // fragment is never kept.
    if (reference.has_fragment) out.append("#").append(reference.fragment);
    return out;
}

// Counts bytes 0x00 to 0x20 (so the space too) and DEL as blank or control.
bool is_blank_or_control(unsigned char byte) { return byte <= 0x20 || byte == 0x7F; }

// The href as a browser reads it before resolving it.
std::string cleaned_href(std::string_view href) {
    while (!href.empty() && is_blank_or_control(static_cast<unsigned char>(href.front()))) {
        href.remove_prefix(1);
    }
    while (!href.empty() && is_blank_or_control(static_cast<unsigned char>(href.back()))) {
        href.remove_suffix(1);
    }
    std::string kept;
    kept.reserve(href.size());
    for (const char c : href) {
        // Tabs, line feeds and carriage returns are removed anywhere inside, and the remaining
        // blank and control bytes are left for the escaping below.
        if (c != '\t' && c != '\n' && c != '\r') kept += c;
    }
    return percent_escaped(kept, is_blank_or_control);
}

}  // namespace

Text resolve_reference(const Text& base, const Text& reference) {
    const Components reference_parts = components_of(reference.view());
    // A whole address needs nothing of the base: it stays as written, byte
    // for byte (resolving would still remove its dot segments).
    if (reference_parts.has_scheme) return reference;
    // The base is only cut into components once the reference is known to lack a scheme.
    const Components base_parts = components_of(base.view());
    return Text(recomposed(target_of(base_parts, reference_parts), reference_parts));
}

Text reference_scheme(const Text& reference) {
    return Text(components_of(reference.view()).scheme);
}

Text whole_address(const Text& page_address, const Text& href) {
    // The cleaning happens before resolving, so a clean href with its own scheme still takes the
    // early return unchanged.
    return resolve_reference(page_address, Text(cleaned_href(href.view())));
}
