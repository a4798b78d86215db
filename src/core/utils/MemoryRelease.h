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
};
