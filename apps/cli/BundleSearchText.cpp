#include "apps/cli/BundleSearchText.h"

#include <algorithm>

namespace tintaro::cli {

std::vector<SearchPlace> tableSearchOrder()
{
    const std::string bundle = "/tintaro/pickers/Tintaro.colorPicker";
    std::vector<SearchPlace> places = {
        {"--table FILE", "the colour table given (name, complete)"},
        {"$TINTARO_TABLE", "the colour table file this variable names, when set and not empty"},
        {"$XDG_DATA_HOME" + bundle, "your own copy of the picker's bundle (XDG_DATA_HOME: by default ~/.local/share)"},
        {"BINDIR/../pickers/Tintaro.colorPicker", "the bundle of the build tree the tool was built in"},
    };
    // Beside the program once installed, wherever the installed tree was moved.
    const std::string besides[] = {
        "BINDIR/../" TINTARO_INSTALL_LIBDIR,
        "BINDIR/../lib/" TINTARO_LIBRARY_ARCHITECTURE,
        "BINDIR/../lib",
    };
    std::vector<std::string> seen;
    for (const std::string& folder : besides) {
        if (folder.ends_with('/') || std::find(seen.begin(), seen.end(), folder) != seen.end())
            continue;
        seen.push_back(folder);
        places.push_back({folder + bundle, "an installed bundle beside the program's folder BINDIR"});
    }
    places.push_back({TINTARO_INSTALLED_PICKERS_DIR "/Tintaro.colorPicker", "the installed bundle"});
    return places;
}

} // namespace tintaro::cli
