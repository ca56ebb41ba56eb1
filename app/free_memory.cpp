// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/free_memory.h"

// Any C library header says whether the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstddef>
#endif

void give_back_free_memory() {
#if defined(__GLIBC__)
    // Several times what a page of the usual size (about 100 KB) leaves free.
    constexpr std::size_t worth_giving_back = std::size_t{4} << 20;
    // Counting the free bytes takes well under a millisecond; handing them
    // back takes one or two for tens of MB.
    if (mallinfo2().fordblks >= worth_giving_back) malloc_trim(0);
#endif
}
