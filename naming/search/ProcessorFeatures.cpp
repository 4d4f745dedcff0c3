#include "naming/search/ProcessorFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace tintaro::naming {
namespace {

bool askProcessorForAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6)  // the system saves the wide registers
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
#else
    return false;
#endif
}

} // namespace

bool processorHasAvx2()
{
    // Asked on first use rather than by target clones, whose start-up check
    // every process would pay (in a virtual machine about as much as
    // loading a small table).
    static const bool has = askProcessorForAvx2();
    return has;
}

} // namespace tintaro::naming
