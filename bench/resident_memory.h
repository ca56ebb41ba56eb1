// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <unistd.h>

#include <cstdio>

// The process's resident pages as the kernel counts them (the second field of
// statm), in bytes; 0 when it cannot be read.
inline long long resident_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long long size_pages = 0;
    long long resident_pages = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size_pages, &resident_pages);
    std::fclose(statm);
    return read == 2 ? resident_pages * sysconf(_SC_PAGESIZE) : 0;
}
