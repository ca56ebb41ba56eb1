// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <csetjmp>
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
//
// A page can make the parser allocate far more than its size: a few hundred
// distinct unclosed <b a=N> tags are cloned again for every paragraph after
// them, 25 KB of markup asking for 750 MB. So the arena holds a budget, and
// an allocation beyond it jumps back to where the parse began (`escape`),
// skipping only the parser's own C frames and the arena's frames, none of
// which hold anything to destroy; the arena's blocks then go as usual.
class ParserArena {
  public:
    ParserArena(std::size_t budget, std::jmp_buf& escape) : budget_(budget), escape_(escape) {}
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
    std::size_t budget_;
    std::size_t used_ = 0;
    std::jmp_buf& escape_;
};
