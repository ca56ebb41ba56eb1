// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/compiled_pattern.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

// Room for the JIT code's backtracking; pages are only touched as it grows.
constexpr PCRE2_SIZE jit_stack_start = PCRE2_SIZE{32} * 1024;
constexpr PCRE2_SIZE jit_stack_max = PCRE2_SIZE{8} * 1024 * 1024;
// Bounds for the interpreter, which would otherwise spend minutes on a long
// line where the pattern almost matches many times.
constexpr std::uint32_t match_limit = 10'000'000;
constexpr std::uint32_t heap_limit_kib = 64 * 1024;
// The interpreter's backtracking depth; the JIT code's depth is bounded by
// its stack instead. Deep enough that the heap limit comes first for all but
// the smallest frames.
constexpr std::uint32_t depth_limit = 1'000'000;

// A JIT stack must not be used by two matches at once, and objects live on
// several threads, so each thread keeps its own contexts for its whole life.
struct ThreadContexts {
    pcre2_handle::JitStack stack{pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr)};
    pcre2_handle::MatchContext context{pcre2_match_context_create(nullptr)};

    ThreadContexts() {
        if (!context) return;
        pcre2_set_match_limit(context.get(), match_limit);
        pcre2_set_heap_limit(context.get(), heap_limit_kib);
        pcre2_set_depth_limit(context.get(), depth_limit);
        if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
    }
};

// Null when the context could not be made: then nothing runs, since a run
// without limits could hang its thread. Without a JIT stack of its own (no JIT
// on the machine) the JIT code would fall back to 32 KiB of machine stack and
// report running out of it, which fails the run cleanly.
pcre2_match_context* thread_match_context() {
    thread_local ThreadContexts contexts;
    return contexts.context.get();
}

bool same_options(PatternOptions a, PatternOptions b) {
    return a.caseless == b.caseless && a.multiline == b.multiline && a.unicode == b.unicode &&
           a.dollar_end_only == b.dollar_end_only &&
           a.circumflex_after_final_newline == b.circumflex_after_final_newline;
}

std::uint32_t compile_flags(PatternOptions options) {
    // NEVER_UTF keeps a "(*UTF)" in a non-Unicode pattern from turning the
    // subject checks back on; a Unicode pattern never lets "\C" split a
    // character.
    std::uint32_t flags =
        options.unicode ? PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C : PCRE2_NEVER_UTF;
    if (options.dollar_end_only) flags |= PCRE2_DOLLAR_ENDONLY;
    if (options.circumflex_after_final_newline) flags |= PCRE2_ALT_CIRCUMFLEX;
    if (options.caseless) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    return flags;
}

std::string engine_message(int error, PCRE2_SIZE offset) {
    std::u16string message(256, u'\0');
    const int length = pcre2_get_error_message(
        error, reinterpret_cast<PCRE2_UCHAR*>(message.data()), message.size());
    std::string out;
    // The engine's messages are ASCII.
    for (int i = 0; i < length; ++i) out += static_cast<char>(message[static_cast<std::size_t>(i)]);
    return out + " (at unit " + std::to_string(offset) + ")";
}

// The compiled patterns of the last few runs, most recent first, shared by
// every thread under the lock. Only successful compilations are kept; a
// failing pattern is cheap to fail again.
class SharedPatterns {
  public:
    std::shared_ptr<const CompiledPattern> get(std::u16string_view pattern,
                                               PatternOptions options) {
        {
            std::lock_guard lock(mutex_);
            const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return e.pattern == pattern && same_options(e.options, options);
            });
            if (found != entries_.end()) {
                std::rotate(entries_.begin(), found, found + 1);
                return entries_.front().compiled;
            }
        }
        // Compiled outside the lock, so that a long compilation on one thread
        // holds up no other; two threads may compile the same pattern once each.
        std::shared_ptr<const CompiledPattern> compiled =
            CompiledPattern::compile(pattern, options);
        if (!compiled) return nullptr;
        std::lock_guard lock(mutex_);
        if (entries_.size() == capacity) entries_.pop_back();
        entries_.insert(entries_.begin(), Entry{std::u16string(pattern), options, compiled});
        return compiled;
    }

  private:
    static constexpr std::size_t capacity = 8;
    struct Entry {
        std::u16string pattern;
        PatternOptions options;
        std::shared_ptr<const CompiledPattern> compiled;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// An empty view may carry no pointer at all, which the engine refuses.
PCRE2_SPTR units(std::u16string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? u"" : text.data());
}

}  // namespace

MatchTable::Span MatchTable::span(std::size_t match, int group) const {
    const std::size_t at = match * stride() + 2 * static_cast<std::size_t>(group);
    if (offsets_[at] == PCRE2_UNSET) return {};
    return {offsets_[at], offsets_[at + 1], true};
}

void MatchTable::add(const PCRE2_SIZE* ovector, int set_pairs) {
    for (int group = 0; group <= groups_; ++group) {
        const std::size_t start = 2 * static_cast<std::size_t>(group);
        const bool set = group < set_pairs && ovector[start] != PCRE2_UNSET;
        offsets_.push_back(set ? ovector[start] : PCRE2_UNSET);
        offsets_.push_back(set ? ovector[start + 1] : PCRE2_UNSET);
    }
}

std::unique_ptr<CompiledPattern> CompiledPattern::compile(std::u16string_view pattern,
                                                          PatternOptions options, bool use_jit) {
    auto compiled = compile_or_reason(pattern, options, use_jit);
    if (auto* code = std::get_if<std::unique_ptr<CompiledPattern>>(&compiled)) {
        return std::move(*code);
    }
    return nullptr;
}

std::variant<std::unique_ptr<CompiledPattern>, std::string> CompiledPattern::compile_or_reason(
    std::u16string_view pattern, PatternOptions options, bool use_jit) {
    pcre2_handle::CompileContext context(pcre2_compile_context_create(nullptr));
    if (!context) return std::string("out of memory");
    // "." must never cross a line feed, whatever the library's build default.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);

    int error = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_handle::Code code(pcre2_compile(units(pattern), pattern.size(), compile_flags(options),
                                          &error, &error_offset, context.get()));
    if (!code) return engine_message(error, error_offset);

    std::uint32_t groups = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    const bool jit = use_jit && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;
    return std::unique_ptr<CompiledPattern>(
        new CompiledPattern(std::move(code), jit, static_cast<int>(groups)));
}

std::shared_ptr<const CompiledPattern> CompiledPattern::shared(std::u16string_view pattern,
                                                               PatternOptions options) {
    // Never destroyed: a RegexObject in static storage may still run while
    // the program's statics are being torn down.
    static auto* const patterns = new SharedPatterns;
    return patterns->get(pattern, options);
}

std::optional<MatchTable> CompiledPattern::find(std::u16string_view subject, bool global) const {
    pcre2_match_context* context = thread_match_context();
    pcre2_handle::MatchData data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    if (!context || !data) return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());

    MatchTable table(groups_);
    PCRE2_SIZE start = 0;
    std::uint32_t options = 0;
    constexpr std::uint32_t unchecked = PCRE2_NO_UTF_CHECK;
    // Without PCRE2_NO_JIT the engine takes the JIT code whenever the pattern
    // has it; NOTEMPTY_ATSTART (unlike ANCHORED) keeps it there after an empty
    // match.
    for (;;) {
        const int result = pcre2_match(code_.get(), units(subject), subject.size(), start,
                                       options | unchecked, data.get(), context);
        if (result == PCRE2_ERROR_NOMATCH) break;
        if (result < 0) return std::nullopt;
        table.add(ovector, result);
        if (!global) break;

        // After an empty match the next one may start at the same place only
        // if it is not empty, so the loop always moves on.
        const PCRE2_SIZE begin = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        if (end < start) break;  // cannot happen without \K in a lookaround; never loop
        options = begin == end ? PCRE2_NOTEMPTY_ATSTART : 0;
        start = end;
    }
    return table;
}

std::optional<std::u16string> CompiledPattern::substitute(std::u16string_view subject,
                                                          std::u16string_view replacement,
                                                          bool global) const {
    pcre2_match_context* context = thread_match_context();
    if (!context) return std::nullopt;
    std::uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                            PCRE2_SUBSTITUTE_UNKNOWN_UNSET | PCRE2_NO_UTF_CHECK;
    if (global) options |= PCRE2_SUBSTITUTE_GLOBAL;

    std::u16string out(subject.size() + replacement.size() + 1, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        const int result =
            pcre2_substitute(code_.get(), units(subject), subject.size(), 0, options, nullptr,
                             context, units(replacement), replacement.size(),
                             reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (result == PCRE2_ERROR_NOMEMORY) {
            // `length` now holds the size needed, terminator included.
            out.assign(length, u'\0');
            continue;
        }
        if (result < 0) return std::nullopt;
        out.resize(length);
        return out;
    }
    return std::nullopt;
}
