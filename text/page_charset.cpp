// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/page_charset.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "text/icu_converter.h"

namespace {

// How far into a page a <meta> naming its charset is looked for.
constexpr std::size_t prescan_length = 1024;
constexpr std::string_view utf8_name = "UTF-8";

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_html_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_html_space(text.back())) text.remove_suffix(1);
    return text;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Labels that HTML reads otherwise than ICU does (or that ICU lacks): pages
// labelled "gb2312" are written in GBK, and those labelled Latin-1 in
// windows-1252.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> html_labels = {{
    {"gb2312", "windows-936-2000"},
    {"gbk", "windows-936-2000"},
    {"x-gbk", "windows-936-2000"},
    {"chinese", "windows-936-2000"},
    {"csgb2312", "windows-936-2000"},
    {"csiso58gb231280", "windows-936-2000"},
    {"gb_2312", "windows-936-2000"},
    {"gb_2312-80", "windows-936-2000"},
    {"iso-ir-58", "windows-936-2000"},
    {"iso-8859-1", "windows-1252"},
    {"iso8859-1", "windows-1252"},
    {"iso_8859-1", "windows-1252"},
    {"latin1", "windows-1252"},
    {"l1", "windows-1252"},
    {"us-ascii", "windows-1252"},
    {"ascii", "windows-1252"},
    {"x-user-defined", "windows-1252"},
    {"unicode-1-1-utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
}};

// ICU's name for the charset `label` names; empty when ICU knows none.
std::string charset_named(std::string_view label) {
    const std::string name = lowered(trimmed(label));
    // ICU opens its default converter for the empty name.
    if (name.empty()) return {};
    for (const auto& [html_label, icu_name] : html_labels) {
        if (name == html_label) return std::string(icu_name);
    }
    UErrorCode status = U_ZERO_ERROR;
    const ConverterHandle converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter) return {};
    const char* canonical = ucnv_getName(converter.get(), &status);
    return U_SUCCESS(status) && canonical != nullptr ? std::string(canonical) : std::string();
}

bool is_utf16_name(std::string_view icu_name) { return lowered(icu_name).starts_with("utf-16"); }

// What follows "charset" and "=" in `text` (a Content-Type value, or a
// <meta>'s content): quoted or up to a space or ";"; empty when none.
std::string_view charset_parameter(std::string_view text) {
    for (std::size_t at = 0; at + 7 <= text.size(); ++at) {
        if (!starts_with_ignoring_case(text.substr(at), "charset")) continue;
        std::size_t next = at + 7;
        while (next < text.size() && is_html_space(text[next])) ++next;
        if (next >= text.size() || text[next] != '=') continue;
        ++next;
        while (next < text.size() && is_html_space(text[next])) ++next;
        if (next >= text.size()) return {};
        if (text[next] == '"' || text[next] == '\'') {
            const std::size_t close = text.find(text[next], next + 1);
            if (close == std::string_view::npos) return {};
            return text.substr(next + 1, close - next - 1);
        }
        std::size_t end = next;
        while (end < text.size() && !is_html_space(text[end]) && text[end] != ';') ++end;
        return text.substr(next, end - next);
    }
    return {};
}

struct Attribute {
    std::string name;
    std::string value;
};

// The next attribute of a tag from `at` on, as HTML's prescan reads it
// (names and values in lower case); none at the tag's ">", and none when the
// bytes end first, `at` then at their end.
std::optional<Attribute> next_attribute(std::string_view head, std::size_t& at) {
    while (at < head.size() && (is_html_space(head[at]) || head[at] == '/')) ++at;
    if (at >= head.size() || head[at] == '>') return std::nullopt;
    Attribute attribute;
    while (at < head.size()) {
        const char c = head[at];
        if (c == '=' && !attribute.name.empty()) break;
        if (is_html_space(c)) {
            while (at < head.size() && is_html_space(head[at])) ++at;
            if (at >= head.size()) return std::nullopt;
            if (head[at] != '=') return attribute;
            break;
        }
        if (c == '/' || c == '>') return attribute;
        attribute.name += ascii_lower(c);
        ++at;
    }
    if (at >= head.size()) return std::nullopt;
    ++at;  // the "="
    while (at < head.size() && is_html_space(head[at])) ++at;
    if (at >= head.size()) return std::nullopt;
    if (head[at] == '"' || head[at] == '\'') {
        const std::size_t close = head.find(head[at], at + 1);
        if (close == std::string_view::npos) {
            at = head.size();
            return std::nullopt;
        }
        attribute.value = lowered(head.substr(at + 1, close - at - 1));
        at = close + 1;
        return attribute;
    }
    while (at < head.size() && !is_html_space(head[at]) && head[at] != '>') {
        attribute.value += ascii_lower(head[at++]);
    }
    if (at >= head.size()) return std::nullopt;
    return attribute;
}

// The label a <meta> names, its attributes read from `at` on; empty when it
// names none. Only the first attribute of each name counts, as in HTML's
// prescan: a later http-equiv or content does not make the <meta> name a
// charset that browsers pass over. A <meta> that the bytes end inside names
// none, as the prescan ends there.
std::string meta_label(std::string_view head, std::size_t& at) {
    std::vector<std::string> names;
    bool pragma = false;
    bool content_names_it = false;
    bool charset_names_it = false;
    std::string label;
    while (const std::optional<Attribute> attribute = next_attribute(head, at)) {
        if (std::find(names.begin(), names.end(), attribute->name) != names.end()) continue;
        names.push_back(attribute->name);
        if (attribute->name == "http-equiv" && attribute->value == "content-type") pragma = true;
        if (attribute->name == "content" && !charset_names_it) {
            label = std::string(charset_parameter(attribute->value));
            content_names_it = !label.empty();
        }
        if (attribute->name == "charset") {
            label = attribute->value;
            charset_names_it = true;
            content_names_it = false;
        }
    }
    if (at >= head.size() || (content_names_it && !pragma)) return {};
    return label;
}

// The <meta> prescan of HTML over the first 1024 bytes: the first label of
// a <meta> that ICU knows, comments and other tags' attributes passed over.
PageCharset meta_charset(std::string_view body, PageCharset found) {
    const std::string_view head = body.substr(0, prescan_length);
    for (std::size_t at = 0; at < head.size(); ++at) {
        if (head[at] != '<') continue;
        const std::string_view rest = head.substr(at);
        if (rest.starts_with("<!--")) {
            const std::size_t end = head.find("-->", at + 2);
            if (end == std::string_view::npos) break;
            at = end + 2;
        } else if (starts_with_ignoring_case(rest, "<meta") && rest.size() > 5 &&
                   (is_html_space(rest[5]) || rest[5] == '/')) {
            at += 5;
            const std::string label = meta_label(head, at);
            std::string name = charset_named(label);
            if (is_utf16_name(name)) name = utf8_name;
            if (!name.empty()) {
                return {.name = name, .unknown_label = found.unknown_label, .named = true};
            }
            if (!label.empty() && found.unknown_label.empty()) found.unknown_label = label;
        } else if (rest.size() > 1 &&
                   (is_ascii_letter(rest[1]) ||
                    (rest[1] == '/' && rest.size() > 2 && is_ascii_letter(rest[2])))) {
            at = head.find_first_of(" \t\n\f\r>", at);
            if (at == std::string_view::npos) break;
            while (next_attribute(head, at)) {
            }
        } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
            at = head.find('>', at);
            if (at == std::string_view::npos) break;
        }
    }
    return found;
}

// The charset a byte-order mark at the start of `body` names; empty for none.
std::string_view bom_charset(std::string_view body) {
    if (body.starts_with("\xEF\xBB\xBF")) return utf8_name;
    if (body.starts_with("\xFF\xFE")) return "UTF-16LE";
    if (body.starts_with("\xFE\xFF")) return "UTF-16BE";
    return {};
}

// The byte order of a page without a byte-order mark that its header says
// is in UTF-16: the label's; a label that names none means little-endian, as
// HTML reads it.
std::string utf16_order(std::string name) {
    return lowered(name) == "utf-16" ? std::string("UTF-16LE") : std::move(name);
}

}  // namespace

PageCharset find_page_charset(std::string_view content_type, std::string_view body) {
    PageCharset found;
    // The mark outranks the header, as in browsers: a server's default label
    // (often Latin-1) is wrong far more often than the page's own first bytes.
    if (const std::string_view name = bom_charset(body); !name.empty()) {
        found.name = std::string(name);
        found.named = true;
        return found;
    }
    const std::string_view header_label = charset_parameter(content_type);
    if (std::string name = charset_named(header_label); !name.empty()) {
        found.name = is_utf16_name(name) ? utf16_order(std::move(name)) : std::move(name);
        found.named = true;
        return found;
    }
    if (!trimmed(header_label).empty()) found.unknown_label = std::string(header_label);
    return meta_charset(body, std::move(found));
}

PageCharset find_page_charset(std::string_view content_type, std::string_view body,
                              std::string_view fallback_label) {
    PageCharset found = find_page_charset(content_type, body);
    if (found.named) return found;
    if (std::string name = charset_named(fallback_label); !name.empty()) {
        found.name = is_utf16_name(name) ? utf16_order(std::move(name)) : std::move(name);
    }
    return found;
}

bool is_utf8(const PageCharset& charset) { return charset.name == utf8_name; }

bool is_utf16(const PageCharset& charset) { return is_utf16_name(charset.name); }

std::optional<std::string> page_as_utf8(std::string_view body, const PageCharset& charset) {
    if (is_utf8(charset)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const ConverterHandle converter(ucnv_open(charset.name.c_str(), &status));
    if (U_FAILURE(status) || !converter) return std::string(body);
    // No charset gives more UTF-16 units than it has bytes, but for a
    // buffer grown once should one ever do.
    std::u16string units(body.size() + 1, u'\0');
    int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()),
                                   static_cast<int32_t>(units.size()), body.data(),
                                   static_cast<int32_t>(body.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        units.resize(static_cast<std::size_t>(length) + 1);
        length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()),
                               static_cast<int32_t>(units.size()), body.data(),
                               static_cast<int32_t>(body.size()), &status);
    }
    if (U_FAILURE(status)) return std::string();
    std::u16string_view read(units.data(), static_cast<std::size_t>(length));
    if (read.starts_with(u'\uFEFF')) read.remove_prefix(1);
    std::string utf8(read.size() * 3, '\0');
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &written,
                       reinterpret_cast<const UChar*>(read.data()),
                       static_cast<int32_t>(read.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::string();
    utf8.resize(static_cast<std::size_t>(written));
    return utf8;
}
