#pragma once

// Hands memory freed after large work (an import, a refresh) back to the system. The allocator
// keeps freed blocks of worker threads in their own pools, so without this a process that once
// held a whole catalogue in memory stays that large while idle.
class MemoryRelease {
public:
    MemoryRelease() = delete;

    // Starts the release on a worker thread and returns at once: walking the pools takes a few
    // milliseconds that the UI thread should not spend.
    static void soon();

    // Caps the allocator at two per-thread pools for the rest of the process. The player engine
    // starts threads on every open; with a pool per thread (glibc's default allows 8 per core)
    // the pools fragment, and 1 000 zaps left the process 70 MB larger (with two: none).
    static void limitPools();
};
