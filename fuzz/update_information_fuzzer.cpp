// The update information file as the version check reads a fetched body:
// XML only, at most as large as a fetch may be, nested at most 16 deep.
// Whatever the bytes, the reader keeps to those bounds, makes no more of the
// file than the file holds, and gives a dictionary or nothing; the remote
// version is the file's CFBundleVersion text, free of controls and of
// invisible characters.

#include "base/TextEscape.h"
#include "fuzz/FuzzCheck.h"
#include "picker/about/UpdateInformation.h"
#include "platform/plist/PropertyList.h"
#include "platform/fetch/UrlFetch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace tintaro;
using platform::PlistValue;

namespace {

using tintaro::fuzzing::require;

struct Size {
    int depth = 0;            // 1 for a value that holds nothing
    std::size_t values = 0;   // every value, keys not counted
    std::size_t payload = 0;  // bytes of texts, data and keys
};

Size measure(const PlistValue& value)
{
    Size size{1, 1, value.stringValue().size()};
    const auto add = [&size](const Size& inner) {
        size.depth = std::max(size.depth, inner.depth + 1);
        size.values += inner.values;
        size.payload += inner.payload;
    };
    for (const PlistValue& item : value.arrayItems())
        add(measure(item));
    for (const platform::PlistEntry& entry : value.dictionaryEntries()) {
        size.payload += entry.key.size();
        add(measure(entry.value));
    }
    return size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<PlistValue> information = about::readUpdateInformation(body);
    if (!information)
        return 0;

    require(information->isDictionary(), "the update information is not a dictionary");
    require(size <= platform::FetchLimits{}.maxBytes, "a body larger than a fetch may be was read");
    require(!body.starts_with("bplist"), "a binary property list was read from the network");
    const Size measured = measure(*information);
    require(measured.depth <= 16, "nested deeper than the version check allows");
    // XML cannot share a value between two places, and every value and every
    // byte of text costs at least a byte of the file: nothing can blow up.
    require(measured.values <= size && measured.payload <= size, "more was read than the file holds");

    if (const std::optional<std::string> remote = about::remoteVersion(*information)) {
        const PlistValue* version = information->objectForKey("CFBundleVersion");
        require(version && version->isString() && version->stringValue() == *remote,
            "the remote version is not the file's CFBundleVersion text");
        // It goes into a button's title and onto terminals as it is.
        require(!base::holdsTerminalUnsafe(*remote), "the remote version holds a control or invisible character");
    }
    return 0;
}
