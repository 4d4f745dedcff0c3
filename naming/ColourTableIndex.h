#pragma once

// What a colour table prepares once, when it is built, for its look-ups and
// searches. Private to naming/.

#include "naming/ColourTable.h"
#include "naming/NameLookup.h"
#include "naming/NearestName.h"
#include "naming/PackedComponents.h"

#include <memory>
#include <span>

namespace tintaro::naming {

class ColourTable::Index {
public:
    Index() = default;
    Index(std::span<const Entry> entries, NameLookup names);

    const NameLookup& names() const { return names_; }
    const PackedComponents& packed() const { return packed_; }
    /// The closeness measure of the table's count, worked out once.
    const ClosenessMeasure& measure() const { return measure_; }

private:
    NameLookup names_;
    PackedComponents packed_;
    ClosenessMeasure measure_;
};

} // namespace tintaro::naming
