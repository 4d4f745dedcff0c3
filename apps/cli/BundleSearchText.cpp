/*
 * Builds the places that user-facing text names as sources of the colour table: two fixed entries,
 * then one for each picker folder, worded by the folder's kind.
 */
#include "apps/cli/BundleSearchText.h"

#include "platform/PickerFolders.h"

namespace tintaro::cli {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a Kind is added; a value outside the four cases gives an empty text.
std::string whatHolds(platform::PickerFolderPlace::Kind kind)
{
    using Kind = platform::PickerFolderPlace::Kind;
    switch (kind) {
    case Kind::User:
        return "your own copy of the picker's bundle (XDG_DATA_HOME: by default ~/.local/share)";
    case Kind::BuildTree:
        return "the bundle of the build tree the tool was built in";
    case Kind::BesideProgram:
        return "an installed bundle beside the program's folder BINDIR";
    case Kind::CompiledIn:
        return "the installed bundle";
    }
    return {};
}

} // namespace

std::vector<SearchPlace> tableSearchOrder()
{
    std::vector<SearchPlace> places = {
        {"--table FILE", "the colour table given (name, complete)"},
        {"$TINTARO_TABLE", "the colour table file this variable names, when set and not empty"},
    };
    // The folders the bundle is looked for in, as the search has them.
    for (const platform::PickerFolderPlace& place : platform::pickerFolderPlaces())
        places.push_back({place.written + "/Tintaro.colorPicker", whatHolds(place.kind)});
    return places;
}

} // namespace tintaro::cli
