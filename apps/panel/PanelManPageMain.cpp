// Writes tintaro-panel(1) to the file given, at build time. It links the
// panel's option texts only: no Qt, so it runs on any build machine.

#include "apps/panel/PanelManPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintaro-panel-manpage OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << tintaro::panel::panelManPage(TINTARO_VERSION);
    out.close();
    if (!out) {
        std::fprintf(stderr, "tintaro-panel-manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
