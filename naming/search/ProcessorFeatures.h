#pragma once

// What the processor can do beyond the baseline the build targets, asked
// once: the searches keep a wide variant of their hottest loops for it.

namespace tintaro::naming {

/// True where the processor and the system both support AVX2.
bool processorHasAvx2();

} // namespace tintaro::naming
