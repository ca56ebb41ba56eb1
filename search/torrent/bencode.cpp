// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/bencode.h"

#include <array>
#include <charconv>
#include <limits>

namespace bencode {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A scalar read from the bytes: where it ends, or its fault and where that lies.
struct Scalar {
    TorrentFault fault = TorrentFault::none;
    std::size_t end = 0;
    std::string_view string;
};

// "i", an optional "-", digits without a leading zero, "e"; "-0" is a second
// way of writing 0 and is refused, as is anything beyond 64 bits.
Scalar read_integer(std::string_view bytes, std::size_t at) {
    std::size_t p = at + 1;
    const bool negative = p < bytes.size() && bytes[p] == '-';
    if (negative) ++p;
    const std::size_t first = p;
    while (p < bytes.size() && is_digit(bytes[p])) ++p;
    if (p == bytes.size()) return {TorrentFault::ends_early, p, {}};
    const std::string_view digits = bytes.substr(first, p - first);
    if (bytes[p] != 'e' || digits.empty() || (digits.size() > 1 && digits[0] == '0') ||
        (negative && digits == "0")) {
        return {TorrentFault::bad_integer, at, {}};
    }
    // The magnitude of INT64_MIN is one more than INT64_MAX's.
    const std::uint64_t most =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc{} || end != digits.data() + digits.size() || magnitude > most) {
        return {TorrentFault::bad_integer, at, {}};
    }
    return {TorrentFault::none, p + 1, {}};
}

// Decimal length without a leading zero, ":", then that many bytes, all
// within what is left of the file.
Scalar read_string(std::string_view bytes, std::size_t at) {
    std::size_t p = at;
    while (p < bytes.size() && is_digit(bytes[p])) ++p;
    if (p == bytes.size()) return {TorrentFault::ends_early, p, {}};
    if (bytes[p] != ':' || (p - at > 1 && bytes[at] == '0')) {
        return {TorrentFault::bad_string_length, at, {}};
    }
    const std::size_t left = bytes.size() - p - 1;
    std::size_t length = 0;
    for (std::size_t d = at; d < p; ++d) {
        length = length * 10 + static_cast<std::size_t>(bytes[d] - '0');
        // Checked at every digit, so that the sum never overflows.
        if (length > left) return {TorrentFault::string_too_long, at, {}};
    }
    return {TorrentFault::none, p + 1 + length, bytes.substr(p + 1, length)};
}

// Where the value that starts at `at` ends, in bytes already checked.
std::size_t end_of_value(std::string_view bytes, std::size_t at) {
    std::size_t depth = 0;
    do {
        if (at >= bytes.size()) return bytes.size();
        const char c = bytes[at];
        if (c == 'l' || c == 'd') {
            ++depth;
            ++at;
        } else if (c == 'e') {
            --depth;
            ++at;
        } else if (c == 'i') {
            at = bytes.find('e', at) + 1;
        } else {
            at = read_string(bytes, at).end;
        }
    } while (depth > 0);
    return at;
}

}  // namespace

// The walk over unchecked bytes: one frame per open list or dictionary, and
// one step per key, scalar, opening or closing byte.
class Checker {
  public:
    explicit Checker(std::string_view bytes) : bytes_(bytes) {}

    Checked run() {
        while (true) {
            if (at_ == bytes_.size()) return fail(TorrentFault::ends_early, at_);
            const Step step = next_step();
            if (step.fault != TorrentFault::none) return fail(step.fault, step.at);
            if (!step.value_ended) continue;
            if (depth_ == 0) {
                if (at_ != bytes_.size()) return fail(TorrentFault::runs_past_end, at_);
                return {TorrentFault::none, 0, Value(bytes_)};
            }
            if (open_[depth_ - 1].dictionary) open_[depth_ - 1].wants_key = true;
        }
    }

  private:
    struct Frame {
        bool dictionary = false;
        bool wants_key = false;
        bool has_key = false;
        std::string_view last_key;
    };

    struct Step {
        TorrentFault fault = TorrentFault::none;
        std::size_t at = 0;
        // Set when a whole value (a scalar, a closed list or dictionary) ended.
        bool value_ended = false;
    };

    static Checked fail(TorrentFault fault, std::size_t at) { return {fault, at, std::nullopt}; }

    Step next_step() {
        const char c = bytes_[at_];
        Frame* const frame = depth_ > 0 ? &open_[depth_ - 1] : nullptr;
        if (frame != nullptr && c == 'e' && (!frame->dictionary || frame->wants_key)) {
            --depth_;
            ++at_;
            return {.value_ended = true};
        }
        if (frame != nullptr && frame->wants_key) return read_key(*frame);
        if (c == 'l' || c == 'd') return open_container(c == 'd');
        if (c == 'i' || is_digit(c)) {
            const Scalar scalar = c == 'i' ? read_integer(bytes_, at_) : read_string(bytes_, at_);
            if (scalar.fault != TorrentFault::none) return {scalar.fault, scalar.end};
            at_ = scalar.end;
            return {.value_ended = true};
        }
        return {TorrentFault::unexpected_byte, at_};
    }

    // A key must be a string, and come after the one before it in raw
    // byte order, which also refuses a repeated key.
    Step read_key(Frame& frame) {
        if (!is_digit(bytes_[at_])) return {TorrentFault::key_not_string, at_};
        const Scalar key = read_string(bytes_, at_);
        if (key.fault != TorrentFault::none) return {key.fault, key.end};
        if (frame.has_key && !(frame.last_key < key.string)) {
            return {TorrentFault::keys_out_of_order, at_};
        }
        frame.last_key = key.string;
        frame.has_key = true;
        frame.wants_key = false;
        at_ = key.end;
        return {};
    }

    Step open_container(bool dictionary) {
        if (depth_ == max_depth) return {TorrentFault::nested_too_deep, at_};
        open_[depth_++] = Frame{
            .dictionary = dictionary, .wants_key = dictionary, .has_key = false, .last_key = {}};
        ++at_;
        return {};
    }

    std::string_view bytes_;
    std::array<Frame, max_depth> open_{};
    std::size_t depth_ = 0;
    std::size_t at_ = 0;
};

Checked check(std::string_view bytes) { return Checker(bytes).run(); }

Kind Value::kind() const {
    switch (encoded_.front()) {
        case 'i':
            return Kind::integer;
        case 'l':
            return Kind::list;
        case 'd':
            return Kind::dictionary;
        default:
            return Kind::string;
    }
}

std::int64_t Value::integer() const {
    if (kind() != Kind::integer) return 0;
    std::int64_t value = 0;
    const char* const first = encoded_.data() + 1;
    std::from_chars(first, encoded_.data() + encoded_.size() - 1, value);
    return value;
}

std::string_view Value::string() const {
    if (kind() != Kind::string) return {};
    return read_string(encoded_, 0).string;
}

std::optional<Value> Value::find(std::string_view key) const {
    if (kind() != Kind::dictionary) return std::nullopt;
    Items entries = items();
    while (const std::optional<Value> name = entries.next()) {
        const std::optional<Value> value = entries.next();
        // Keys are sorted, so once past the place of `key` it is absent.
        const std::string_view found = name->string();
        if (found == key) return value;
        if (key < found) break;
    }
    return std::nullopt;
}

Value::Items::Items(std::string_view container) {
    if (!container.empty() && (container.front() == 'l' || container.front() == 'd')) {
        rest_ = container.substr(1, container.size() - 2);
    }
}

std::optional<Value> Value::Items::next() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = end_of_value(rest_, 0);
    const Value item(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return item;
}

}  // namespace bencode
