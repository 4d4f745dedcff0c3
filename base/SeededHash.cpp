#include "base/SeededHash.h"

#include <chrono>

#include <sys/random.h>

namespace tintaro::base::seededHashing {

namespace {

uint64_t splitMix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

uint64_t drawnSeed()
{
    // One system call: std::random_device first asks the processor what it
    // has, which in a virtual machine costs more than naming a colour.
    uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed))
        return seed;
    // No random source yet: the clock and where this process's stack and code lie.
    int here = 0;
    return splitMix(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ reinterpret_cast<uintptr_t>(&here) ^ reinterpret_cast<uintptr_t>(&drawnSeed));
}

} // namespace tintaro::base::seededHashing
