// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/regex_object.h"

#include <climits>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "regex/compiled_pattern.h"
#include "text/between.h"
#include "text/codepage.h"
#include "text/text_ops.h"

namespace {

// The subject of a finished run, kept for the next run to fill: memory that
// is fresh page-faults on its first touch, which costs about as much as the
// matching. One spare is enough: the threads that search take turns with it
// under the lock, and each run overwrites all of what it uses. Only the
// subject of a page of the usual size is kept: the spare stays for the
// program's whole life, and a big page's 20 MB of units kept after the page
// is gone would be memory that never comes back.
class SpareSubject {
  public:
    std::u16string take() {
        std::lock_guard lock(mutex_);
        return std::exchange(spare_, {});
    }
    void give_back(std::u16string&& subject) {
        if (subject.capacity() > largest_kept) return;
        std::lock_guard lock(mutex_);
        if (subject.capacity() > spare_.capacity()) spare_ = std::move(subject);
    }

  private:
    // Units: a page of 1 MB, ten times the search site's.
    static constexpr std::size_t largest_kept = std::size_t{1} << 20;
    std::mutex mutex_;
    std::u16string spare_;
};

// Never destroyed: a RegexObject in static storage may still end its run
// while the program's statics are being torn down.
SpareSubject& spare_subject() {
    static auto* const spare = new SpareSubject;
    return *spare;
}

}  // namespace

struct RegexObject::Run {
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { spare_subject().give_back(std::move(subject)); }

    std::u16string pattern;
    std::u16string subject = spare_subject().take();
    bool global = true;
    std::shared_ptr<const CompiledPattern> compiled;  // null for an invalid pattern
    std::optional<MatchTable> matches;                // empty when nothing ran to its end

    // The subject back in GBK, which positions are counted in; made on the
    // first request only, since the searching workflows never ask for one.
    [[nodiscard]] const Text& searched_gbk() const {
        std::call_once(searched_once_, [this] { searched_ = u16_to_gbk(subject, true); });
        return searched_;
    }

    [[nodiscard]] std::size_t count() const { return matches ? matches->count() : 0; }

  private:
    mutable std::once_flag searched_once_;
    mutable Text searched_;
};

namespace {

int clamped(std::size_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

// Where `result` stands in the searched text, looking from one byte before
// the UTF-16 index `first_index`: every unit takes at least one GBK byte, so
// the match cannot start before that byte.
int position_of(const Text& searched, const Text& result, std::size_t first_index) {
    if (result.empty()) return searched.empty() ? -2 : 0;
    const std::size_t from = first_index == 0 ? 0 : first_index - 1;
    if (from >= searched.size()) return -2;
    const std::size_t at = gbk_scan::find(searched.view(), result.view(), from);
    return at == gbk_scan::npos ? -2 : clamped(at);
}

}  // namespace

RegexObject RegexObject::copy() const { return *this; }

bool RegexObject::create(const Text& pattern, const Text& text, bool case_sensitive, bool multiline,
                         bool global, bool expand_quotes) {
    auto run = std::make_shared<Run>();
    const Text expanded = expand_quotes ? expand_quote_words(pattern) : pattern;
    run->pattern = ansi_to_utf16(expanded);
    gbk_to_u16(text.view(), run->subject);
    run->global = global;
    run->compiled = CompiledPattern::shared(run->pattern,
                                            {.caseless = !case_sensitive, .multiline = multiline});
    if (run->compiled) run->matches = run->compiled->find(run->subject, global);
    const bool ran = run->matches.has_value();
    run_ = std::move(run);
    return ran;
}

Text RegexObject::pattern() const { return run_ ? utf16_to_ansi(run_->pattern) : Text(); }

Text RegexObject::replace(const Text& replacement) const {
    if (!run_ || !run_->compiled) return {};
    const std::optional<std::u16string> replaced =
        run_->compiled->substitute(run_->subject, ansi_to_utf16(replacement), run_->global);
    return replaced ? utf16_to_ansi(*replaced) : Text();
}

int RegexObject::match_count() const { return run_ ? clamped(run_->count()) : 0; }

Text RegexObject::match_text(int match, int* position) const {
    Text result;
    std::size_t first_index = 0;
    if (run_ && match >= 1 && static_cast<std::size_t>(match) <= run_->count()) {
        const MatchTable::Span span = run_->matches->span(static_cast<std::size_t>(match) - 1, 0);
        const std::u16string_view subject(run_->subject);
        result = u16_to_gbk(subject.substr(span.begin, span.end - span.begin), true);
        first_index = span.begin;
    }
    if (position) *position = run_ ? position_of(run_->searched_gbk(), result, first_index) : -2;
    return result;
}

Text RegexObject::submatch_text(int match, int submatch, int* position) const {
    Text result;
    std::size_t first_index = 0;
    if (run_ && match >= 1 && static_cast<std::size_t>(match) <= run_->count()) {
        const std::size_t index = static_cast<std::size_t>(match) - 1;
        first_index = run_->matches->span(index, 0).begin;
        if (submatch >= 1 && submatch <= run_->matches->groups()) {
            const MatchTable::Span span = run_->matches->span(index, submatch);
            const std::u16string_view subject(run_->subject);
            if (span.set) result = u16_to_gbk(subject.substr(span.begin, span.end - span.begin));
        }
    }
    if (position) *position = run_ ? position_of(run_->searched_gbk(), result, first_index) : -2;
    return result;
}

int RegexObject::submatch_count() const {
    return run_ && run_->count() > 0 ? run_->matches->groups() : 0;
}
