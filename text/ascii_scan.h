// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Pages are mostly ASCII markup. The conversions copy each run of plain bytes
// as a block and look at the bytes after it one by one. A plain byte is below
// 0x80 and is not `stop`; a `stop` of 0x80 or above (no_stop) ends a run only
// at bytes above ASCII. Bytes below 0x80 stand for the same character in GBK,
// UTF-8 and UTF-16, so a run is copied byte for byte or widened to units.
//
// Each copy moves `in` and `out` past the run. It may write past the run, up
// to as many bytes or units as [in, end) holds: `out` must have that room.
// Narrowing units back to bytes works the same way, with no `stop`.
namespace ascii_scan {

constexpr unsigned char no_stop = 0x80;

// Eight bytes at a time in a machine word, then byte by byte in the word that
// holds the end of the run, so the byte order of the machine does not matter.
template <typename Unit>
void copy_plain_portable(const unsigned char*& in, const unsigned char* end, Unit*& out,
                         unsigned char stop) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    const std::uint64_t stops = ones * stop;
    while (end - in >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        // A byte equal to `stop` is a zero byte of `matched`. The borrows can
        // mark a byte above a zero byte, but nothing in a word without one.
        const std::uint64_t matched = word ^ stops;
        if ((word | ((matched - ones) & ~matched)) & high_bits) break;
        for (int i = 0; i < 8; ++i) out[i] = static_cast<Unit>(in[i]);
        in += 8;
        out += 8;
    }
    while (in < end && *in < 0x80 && *in != stop) *out++ = static_cast<Unit>(*in++);
}

// The way back: units below 0x80 to bytes, four units at a time.
inline void narrow_plain_portable(const char16_t*& in, const char16_t* end, char*& out) {
    constexpr std::uint64_t above_ascii = 0xFF80FF80FF80FF80u;
    while (end - in >= 4) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if (word & above_ascii) break;
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(in[i]);
        in += 4;
        out += 4;
    }
    while (in < end && *in < 0x80) *out++ = static_cast<char>(*in++);
}

#if defined(__SSE2__)
// Sixteen at a time (SSE2 is part of every x86-64 processor): each block is
// stored whole, and the pointers then move only past its plain part. `ends`
// has a bit set for each place in the block that is not plain; true when the
// run goes on after the block.
template <typename In, typename Out>
bool past_plain_part(In*& in, Out*& out, unsigned ends) {
    const int plain = ends != 0 ? std::countr_zero(ends) : 16;
    in += plain;
    out += plain;
    return ends == 0;
}

inline void copy_plain_sse2(const unsigned char*& in, const unsigned char* end, char*& out,
                            unsigned char stop) {
    const __m128i stops = _mm_set1_epi8(static_cast<char>(stop));
    while (end - in >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const __m128i ends = _mm_or_si128(block, _mm_cmpeq_epi8(block, stops));
        if (!past_plain_part(in, out, static_cast<unsigned>(_mm_movemask_epi8(ends)))) return;
    }
    copy_plain_portable(in, end, out, stop);
}

inline void widen_plain_sse2(const unsigned char*& in, const unsigned char* end, char16_t*& out) {
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
        if (!past_plain_part(in, out, static_cast<unsigned>(_mm_movemask_epi8(block)))) return;
    }
    copy_plain_portable(in, end, out, no_stop);
}

// A unit is plain when it has no bit above the lowest seven. (Packing alone
// would not tell: it reads units as signed, so 0x8000 and above pack to 0.)
inline void narrow_plain_sse2(const char16_t*& in, const char16_t* end, char*& out) {
    const __m128i above_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        const __m128i plain_low = _mm_cmpeq_epi16(_mm_and_si128(low, above_ascii), zero);
        const __m128i plain_high = _mm_cmpeq_epi16(_mm_and_si128(high, above_ascii), zero);
        const auto plain =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(plain_low, plain_high)));
        if (!past_plain_part(in, out, ~plain & 0xFFFFu)) return;
    }
    narrow_plain_portable(in, end, out);
}
#endif

inline void copy_plain(const unsigned char*& in, const unsigned char* end, char*& out,
                       unsigned char stop) {
#if defined(__SSE2__)
    copy_plain_sse2(in, end, out, stop);
#else
    copy_plain_portable(in, end, out, stop);
#endif
}

inline void widen_plain(const unsigned char*& in, const unsigned char* end, char16_t*& out) {
#if defined(__SSE2__)
    widen_plain_sse2(in, end, out);
#else
    copy_plain_portable(in, end, out, no_stop);
#endif
}

inline void narrow_plain(const char16_t*& in, const char16_t* end, char*& out) {
#if defined(__SSE2__)
    narrow_plain_sse2(in, end, out);
#else
    narrow_plain_portable(in, end, out);
#endif
}

}  // namespace ascii_scan
