#pragma once

#include "apps/cli/ColourNamer.h"
#include "apps/cli/OutputBuffer.h"

#include <functional>
#include <memory>
#include <string>

namespace tintaro::cli {

/// Makes a namer like the first one, writing to `out` and keeping its
/// refusals in `refusals`: one for each share of a batch named beside the
/// others.
using ColourNamerMaker = std::function<std::unique_ptr<ColourNamer>(OutputBuffer& out, std::string& refusals)>;

/// Names every line of standard input; false when a line was bad or reading
/// failed. Lines are taken in the batches one read(2) brings: a large batch
/// is shared out among a few threads, each naming its own run of lines with
/// a namer of its own, and the results go out in line order as if one namer
/// had written them. Before each read, the answers to every line read so far
/// are written out, so that whoever feeds lines through a pipe gets them.
bool nameStandardInput(ColourNamer& namer, OutputBuffer& out, const ColourNamerMaker& makeNamer);

} // namespace tintaro::cli
