#pragma once

// The picker's inner state that tests, the fuzzers and the benchmarks look
// at, and that no user of the picker has any business with.

#include "picker/Tintaro.h"

namespace tintaro::testing {

class TintaroTestPeer {
public:
    explicit TintaroTestPeer(const Tintaro& picker) : picker_(picker) {}

    /// The keyword list; empty until the first view provision.
    const KeywordList& builtInKeywords() const { return picker_._builtInKeywords; }
    /// Whether a completion started by a text change is running.
    bool isCompletePosting() const { return picker_.completePosting; }
    /// Whether a key command is being performed in the name entry.
    bool isCommandHandling() const { return picker_.commandHandling; }

private:
    const Tintaro& picker_;
};

} // namespace tintaro::testing
