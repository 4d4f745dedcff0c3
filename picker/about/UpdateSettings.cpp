#include "picker/about/UpdateSettings.h"

namespace tintaro::about {

UpdateSettings& updateSettings()
{
    static UpdateSettings settings{TINTARO_HOME_PAGE_URL, TINTARO_UPDATE_URL};
    return settings;
}

} // namespace tintaro::about
