// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The memory of one parse. The parser makes a small allocation for every
// token, name, attribute and node, and frees most of them again; from the
// general allocator that took over a quarter of a page's reading. Here each
// allocation is a pointer bump in a large block, a free does nothing, and the
// blocks go all at once when the arena does, after the tree is copied out
// (which also spares walking the parser's tree to free it). What is freed
// early stays until then: the parser's buffers grow by doubling, so that
// waste is bounded by what the parse allocates, which grows with the page.
class ParserArena {
  public:
    ParserArena() = default;
    ParserArena(const ParserArena&) = delete;
    ParserArena& operator=(const ParserArena&) = delete;
    ParserArena(ParserArena&&) = delete;
    ParserArena& operator=(ParserArena&&) = delete;
    ~ParserArena() = default;

    [[nodiscard]] void* allocate(std::size_t size);

    // The parser's allocator and deallocator, with the arena as user data.
    [[nodiscard]] static void* allocate_in(void* arena, std::size_t size);
    static void free_in(void* arena, void* pointer);

  private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};
