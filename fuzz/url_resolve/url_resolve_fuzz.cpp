// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The resolver of hrefs against a second reading of RFC 3986 section 5.2,
// written here from the RFC's own pseudo-code and sharing nothing with the
// program's: the base is cut by the regular expression of appendix B (here
// by hand), the reference transformed step by step as section 5.2.2 writes
// it, dot segments removed by rules A to E of section 5.2.4 as they stand.
// A reference with a scheme of its own comes back as written (the program's
// choice, which url_resolve.h states). The examples of section 5.4 against
// their base (the seeds) are checked against the RFC's own answers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/support/fuzz_input.h"
#include "tests/support/rfc3986_examples.h"
#include "web/url_resolve.h"

namespace {

// The five components, an absent one told apart from an empty one.
struct Reference {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// Appendix B: ^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#(.*))?
Reference parsed(std::string_view text) {
    Reference ref;
    std::size_t at = 0;
    const std::size_t scheme_stop = text.find_first_of(":/?#");
    if (scheme_stop != std::string_view::npos && scheme_stop > 0 && text[scheme_stop] == ':') {
        ref.scheme = std::string(text.substr(0, scheme_stop));
        at = scheme_stop + 1;
    }
    if (text.substr(at).starts_with("//")) {
        const std::size_t stop = std::min(text.find_first_of("/?#", at + 2), text.size());
        ref.authority = std::string(text.substr(at + 2, stop - at - 2));
        at = stop;
    }
    const std::size_t path_stop = std::min(text.find_first_of("?#", at), text.size());
    ref.path = std::string(text.substr(at, path_stop - at));
    at = path_stop;
    if (at < text.size() && text[at] == '?') {
        const std::size_t stop = std::min(text.find('#', at), text.size());
        ref.query = std::string(text.substr(at + 1, stop - at - 1));
        at = stop;
    }
    if (at < text.size() && text[at] == '#') ref.fragment = std::string(text.substr(at + 1));
    return ref;
}

// Section 3.1: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ).
bool valid_scheme(std::string_view scheme) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (scheme.empty() || !letter(scheme.front())) return false;
    for (const char c : scheme) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Whether `text` begins with `prefix` in which the last segment is whole:
// followed by "/" or the end.
bool whole_segment_prefix(const std::string& text, std::string_view prefix) {
    return text == prefix || text.starts_with(std::string(prefix) + "/");
}

// Section 5.2.4, rule by rule.
std::string remove_dot_segments(std::string input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) {  // A
            input.erase(0, 3);
        } else if (input.starts_with("./")) {  // A
            input.erase(0, 2);
        } else if (whole_segment_prefix(input, "/.")) {  // B
            input.replace(0, 2, input.size() == 2 ? "/" : "");
        } else if (whole_segment_prefix(input, "/..")) {  // C
            input.replace(0, 3, input.size() == 3 ? "/" : "");
            const std::size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {  // D
            input.clear();
        } else {  // E
            const std::size_t next = input.find('/', 1);
            const std::size_t length = next == std::string::npos ? input.size() : next;
            output += input.substr(0, length);
            input.erase(0, length);
        }
    }
    return output;
}

// Section 5.2.3.
std::string merge(const Reference& base, const std::string& path) {
    if (base.authority && base.path.empty()) return "/" + path;
    const std::size_t last = base.path.rfind('/');
    return last == std::string::npos ? path : base.path.substr(0, last + 1) + path;
}

// Section 5.2.2 (strict: a scheme of the reference's own is kept), then
// section 5.3.
std::string resolved(const Reference& base, const Reference& ref) {
    Reference target;
    if (ref.scheme) {
        target = ref;
        target.path = remove_dot_segments(ref.path);
    } else {
        if (ref.authority) {
            target.authority = ref.authority;
            target.path = remove_dot_segments(ref.path);
            target.query = ref.query;
        } else {
            if (ref.path.empty()) {
                target.path = base.path;
                target.query = ref.query ? ref.query : base.query;
            } else {
                target.path = ref.path.starts_with('/')
                                  ? remove_dot_segments(ref.path)
                                  : remove_dot_segments(merge(base, ref.path));
                target.query = ref.query;
            }
            target.authority = base.authority;
        }
        target.scheme = base.scheme;
    }
    target.fragment = ref.fragment;
    std::string result;
    if (target.scheme) result += *target.scheme + ":";
    if (target.authority) result += "//" + *target.authority;
    result += target.path;
    if (target.query) result += "?" + *target.query;
    if (target.fragment) result += "#" + *target.fragment;
    return result;
}

void check_rfc_example(std::string_view base, std::string_view reference, const Text& result) {
    if (base != rfc3986::base) return;
    for (const auto& examples : {std::span<const rfc3986::Example>(rfc3986::normal_examples),
                                 std::span<const rfc3986::Example>(rfc3986::abnormal_examples)}) {
        for (const auto& [written, meant] : examples) {
            if (reference != written) continue;
            fuzz_require(result == Text(meant), "an example of RFC 3986 resolves as the RFC says");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const Text base = input.part(0);
    const Text reference = input.part(1);
    const Text result = resolve_reference(base, reference);
    check_rfc_example(base.view(), reference.view(), result);

    const Reference ref = parsed(reference.view());
    // What appendix B reads as a scheme but section 3.1 does not allow
    // ("1a:b", "a b:c") makes neither a URI nor a relative reference, whose
    // first segment may hold no ":": the RFC leaves it unresolved.
    if (ref.scheme && !valid_scheme(*ref.scheme)) return 0;
    if (ref.scheme) {
        fuzz_require(result == reference, "a reference with a scheme comes back as written");
        fuzz_require(reference_scheme(reference) == Text(*ref.scheme),
                     "the scheme is the one appendix B reads");
        return 0;
    }
    fuzz_require(reference_scheme(reference).empty(), "no scheme is read where there is none");
    // The base is whole, as the resolver asks of it.
    const Reference base_parts = parsed(base.view());
    if (!base_parts.scheme || !valid_scheme(*base_parts.scheme)) return 0;
    fuzz_require(result == Text(resolved(base_parts, ref)),
                 "the resolution is the one RFC 3986 section 5.2 gives");
    return 0;
}
