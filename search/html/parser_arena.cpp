// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/parser_arena.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t block_size = std::size_t{256} * 1024;
constexpr std::size_t alignment = alignof(std::max_align_t);

}  // namespace

void* ParserArena::allocate(std::size_t size) {
    const std::size_t rounded =
        (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    const bool own_block = rounded > block_size / 4;
    const std::size_t taken = own_block ? rounded : block_size;
    if ((own_block || rounded > left_) && used_ + taken > budget_) {
        // NOLINTNEXTLINE(cert-err52-cpp): see the class comment.
        std::longjmp(escape_, 1);
    }
    // A large request gets a block of its own, so the current block's room
    // is not thrown away.
    if (own_block) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(rounded));
        used_ += rounded;
        return blocks_.back().get();
    }
    if (rounded > left_) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size));
        used_ += block_size;
        next_ = blocks_.back().get();
        left_ = block_size;
    }
    void* result = next_;
    next_ += rounded;
    left_ -= rounded;
    return result;
}

void* ParserArena::allocate_in(void* arena, std::size_t size) {
    return static_cast<ParserArena*>(arena)->allocate(size);
}

void ParserArena::free_in(void* /*arena*/, void* /*pointer*/) {}
