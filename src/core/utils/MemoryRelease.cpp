/*
 * Returns freed heap memory and caps the allocator's arenas through glibc; elsewhere both methods
 * do nothing.
 */
#include "core/utils/MemoryRelease.h"

#include <QtConcurrent/QtConcurrentRun>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryRelease::soon() {
#if defined(__GLIBC__)
    (void)QtConcurrent::run([] { malloc_trim(0); });
#endif
}

void MemoryRelease::limitPools() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}
