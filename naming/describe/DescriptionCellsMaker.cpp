// Writes the cell table ColourDescription.cpp reads (DescriptionCells.h):
// every colour of the sRGB cube described by the full search, the answers
// of each cell's colours gathered, cells with the same answers sharing one
// list. Several threads share the cells.
//
//   tintaro_description_cells_maker OUTPUT

#include "naming/describe/CentroidSearch.h"
#include "naming/describe/DescriptionCells.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    using namespace tintaro::naming;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintaro_description_cells_maker OUTPUT\n");
        return 2;
    }
    constexpr int side = 1 << descriptionCellShift;
    std::vector<std::vector<uint16_t>> answers(descriptionCellCount);
    describingCentroid({0, 0, 0});  // the centroids are made once, before the threads
    // A build runs beside others: a few threads are enough.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int red = static_cast<int>(t) * side; red < 256; red += static_cast<int>(threads) * side)
                for (int r = red; r < red + side; ++r)
                    for (int g = 0; g < 256; ++g)
                        for (int b = 0; b < 256; ++b) {
                            auto& cell = answers[descriptionCellOf(r, g, b)];
                            const auto index = static_cast<uint16_t>(describingCentroid({r, g, b}));
                            if (std::find(cell.begin(), cell.end(), index) == cell.end())
                                cell.push_back(index);
                        }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    // Cells with the same centroids share one list.
    std::map<std::vector<uint16_t>, std::size_t> listNumbers;
    std::vector<uint32_t> listStarts;
    std::vector<uint16_t> listed;
    std::vector<uint16_t> entries(answers.size());
    std::size_t cellsWithLists = 0;
    for (std::size_t cell = 0; cell < answers.size(); ++cell) {
        auto& found = answers[cell];
        std::sort(found.begin(), found.end());
        if (found.size() == 1) {
            entries[cell] = found.front();
            continue;
        }
        ++cellsWithLists;
        const auto [place, isNew] = listNumbers.try_emplace(found, listStarts.size());
        if (isNew) {
            listStarts.push_back(static_cast<uint32_t>(listed.size()));
            listed.insert(listed.end(), found.begin(), found.end());
        }
        if (place->second >= descriptionCellListMark) {
            std::fprintf(stderr, "tintaro_description_cells_maker: more lists than the table's entries can name\n");
            return 1;
        }
        entries[cell] = static_cast<uint16_t>(descriptionCellListMark + place->second);
    }
    listStarts.push_back(static_cast<uint32_t>(listed.size()));

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by naming/describe/DescriptionCellsMaker.cpp: do not edit.\n");
    std::fprintf(out, "constexpr uint16_t descriptionCells[] = {\n");
    for (std::size_t cell = 0; cell < entries.size(); ++cell)
        std::fprintf(out, "%u,%s", entries[cell], cell % 32 == 31 ? "\n" : "");
    std::fprintf(out, "};\nconstexpr uint32_t descriptionListStarts[] = {\n");
    for (std::size_t i = 0; i < listStarts.size(); ++i)
        std::fprintf(out, "%u,%s", listStarts[i], i % 16 == 15 ? "\n" : "");
    std::fprintf(out, "};\nconstexpr uint16_t descriptionListed[] = {\n");
    for (std::size_t i = 0; i < listed.size(); ++i)
        std::fprintf(out, "%u,%s", listed[i], i % 32 == 31 ? "\n" : "");
    std::fprintf(out, "};\n");
    std::printf("description cells: %zu, %zu of them with a list of centroids, %zu lists of %zu centroids\n",
        answers.size(), cellsWithLists, listStarts.size() - 1, listed.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
