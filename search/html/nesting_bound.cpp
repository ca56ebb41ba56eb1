// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/nesting_bound.h"

#include <algorithm>
#include <array>

#include "search/html/ascii.h"

namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_tag_name_end(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

template <std::size_t count>
bool is_one_of(std::string_view name, const std::array<std::string_view, count>& names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view each) {
        return ascii::equal_ignoring_case(name, each);
    });
}

// Void elements, and elements the parser closes by itself when a sibling of
// their kind starts, never deepen the tree by themselves.
constexpr std::array<std::string_view, 36> flat_elements = {
    "area",  "base",  "br",     "col",      "embed",  "hr",       "img",   "input",    "link",
    "meta",  "param", "source", "track",    "wbr",    "keygen",   "frame", "basefont", "bgsound",
    "p",     "li",    "dt",     "dd",       "option", "optgroup", "tr",    "td",       "th",
    "tbody", "thead", "tfoot",  "colgroup", "rb",     "rt",       "rp",    "html",     "body"};

// Elements whose content the tokenizer reads as text up to their end tag.
constexpr std::array<std::string_view, 9> text_elements = {
    "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"};

class NestingBound {
  public:
    NestingBound(std::string_view page, std::size_t most_depth)
        : page_(page), most_depth_(most_depth) {}

    std::optional<std::string> run() {
        while (at_ < page_.size()) {
            const std::size_t open = page_.find('<', at_);
            if (open == std::string_view::npos) break;
            at_ = open + 1;
            read_markup(open);
        }
        if (!dropped_any_) return std::nullopt;
        out_.append(page_.substr(kept_from_));
        return std::move(out_);
    }

  private:
    void read_markup(std::size_t open) {
        const std::string_view rest = page_.substr(at_);
        if (rest.starts_with("!--")) {
            skip_past("-->", at_ + 3);
        } else if (rest.starts_with("!") || rest.starts_with("?")) {
            skip_past(">", at_);
        } else if (rest.starts_with("/") && rest.size() > 1 && is_ascii_alpha(rest[1])) {
            ++at_;
            read_end_tag(open);
        } else if (!rest.empty() && is_ascii_alpha(rest.front())) {
            read_start_tag(open);
        }
    }

    void read_start_tag(std::size_t open) {
        const std::string_view name = read_name();
        const bool self_closing = skip_attributes();
        if (is_one_of(name, text_elements)) {
            skip_text_element(name);
            return;
        }
        if (self_closing || is_one_of(name, flat_elements)) return;
        if (depth_ < most_depth_) {
            ++depth_;
            return;
        }
        ++excess_;
        drop(open);
    }

    void read_end_tag(std::size_t open) {
        const std::string_view name = read_name();
        skip_past(">", at_);
        if (is_one_of(name, flat_elements)) return;
        if (excess_ > 0) {
            --excess_;
            drop(open);
        } else if (depth_ > 0) {
            --depth_;
        }
    }

    std::string_view read_name() {
        const std::size_t from = at_;
        while (at_ < page_.size() && !is_tag_name_end(page_[at_])) ++at_;
        return page_.substr(from, at_ - from);
    }

    // Reads up to and past the tag's '>', honouring quoted values; says
    // whether the tag ended in "/>".
    bool skip_attributes() {
        char quote = 0;
        for (; at_ < page_.size(); ++at_) {
            const char c = page_[at_];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++at_;
                return page_[at_ - 2] == '/';
            }
        }
        return false;
    }

    void skip_text_element(std::string_view name) {
        for (;;) {
            const std::size_t close = page_.find("</", at_);
            if (close == std::string_view::npos) {
                at_ = page_.size();
                return;
            }
            at_ = close + 2;
            if (ascii::equal_ignoring_case(page_.substr(at_, name.size()), name)) {
                skip_past(">", at_);
                return;
            }
        }
    }

    void skip_past(std::string_view end, std::size_t from) {
        const std::size_t found = page_.find(end, from);
        at_ = found == std::string_view::npos ? page_.size() : found + end.size();
    }

    // Leaves out the tag that starts at `open` and ends before at_.
    void drop(std::size_t open) {
        dropped_any_ = true;
        out_.append(page_.substr(kept_from_, open - kept_from_));
        kept_from_ = at_;
    }

    std::string_view page_;
    std::size_t most_depth_;
    std::size_t at_ = 0;
    std::size_t depth_ = 0;
    std::size_t excess_ = 0;
    std::size_t kept_from_ = 0;
    bool dropped_any_ = false;
    std::string out_;
};

}  // namespace

std::optional<std::string> bound_nesting(std::string_view page, std::size_t most_depth) {
    return NestingBound(page, most_depth).run();
}
