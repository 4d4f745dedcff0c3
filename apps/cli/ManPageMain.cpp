// Writes tintaro(1) to the file given, at build time.

#include "apps/cli/ManPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintaro-manpage OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << tintaro::cli::manPage(TINTARO_VERSION);
    out.close();
    // Closing first pushes out what the stream still buffers, so this one test catches a failed
    // open, a failed write and a full disk.
    if (!out) {
        std::fprintf(stderr, "tintaro-manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
