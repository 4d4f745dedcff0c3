// Reads arbitrary bytes as a colour table in a GIMP palette, through the reader
// alone and through the loader that tells formats apart, and checks what
// every reader promises (fuzz/TableReaderCheck.h).

#include "fuzz/TableReaderCheck.h"
#include "picker/tables/ColourTableFormat.h"
#include "picker/tables/ColourTableLoading.h"
#include "picker/tables/GplTableReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tintaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ColourTableLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxEntries = 8;
    fuzzing::checkLoadedTable(bytes, tables::tableFromFoundEntries(tables::readGplTable(bytes), limits), limits);
    const bool propertyList = tables::detectColourTableFormat(bytes) == tables::ColourTableFormat::PropertyList;
    fuzzing::checkLoadedTable(bytes, tables::loadColourTableInAnyFormat(bytes, limits), limits, propertyList);
    return 0;
}
