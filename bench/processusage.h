// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks measure of their own process: its CPU time and its resident memory.
#pragma once

#include <cstdio>
#include <ctime>
#include <unistd.h>

// CPU time of the whole process, every thread, in seconds.
inline double processCpuSeconds()
{
    timespec t;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory of the process, in MiB.
inline double residentMiB()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
