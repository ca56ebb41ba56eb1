// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Gives the heap's free memory back to the system when there is much of it.
//
// glibc keeps what the program frees in its arenas, for reuse, and a big
// page's buffers, once the threshold for mapping big blocks of their own has
// risen past them, land there too: after a page of 10 MB that is tens of MB
// that a long-running program would hold for good. A run of the usual size
// leaves too little free to be worth a walk through the heap. Any thread may
// call it; elsewhere than on glibc it does nothing.
void give_back_free_memory();
