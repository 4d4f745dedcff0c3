// Reads arbitrary bytes as a colour table in JSON (an object of names or an array of name/hex objects), through the reader
// alone and through the loader that tells formats apart, and checks what
// every reader promises (fuzz/TableReaderCheck.h).

#include "fuzz/TableReaderCheck.h"
#include "tables/JsonTableReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    tintaro::fuzzing::checkReader(std::string_view(reinterpret_cast<const char*>(data), size), tintaro::tables::readJsonTable);
    return 0;
}
