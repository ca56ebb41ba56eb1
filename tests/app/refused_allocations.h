// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Memory running short on one thread: the program linked with
// refused_allocations.cpp has its own operator new, which can refuse an
// allocation of the calling thread with std::bad_alloc, as an exhausted heap
// does. Every other allocation goes through as ever.

// The calling thread's `nth` allocation from now on (1: the next) is
// refused; 0 refuses none. Counts from this call on, on this thread only.
void refuse_allocation(int nth);
// The calling thread's allocations are counted from now on.
void count_allocations();
// Any thread: how many allocations have been refused, and how many counted,
// since the program began.
[[nodiscard]] int allocations_refused();
[[nodiscard]] int allocations_counted();
