#pragma once

// How the nearest entry is found, and when each stage of the search is
// built: every threshold that decides it, in one place. A stage is built
// only once the searches already made say that those to come will pay for
// it (what it costs, in searches, against what it saves a search), so a
// table asked a few times never builds it and one asked many times spends at
// most about twice what the stage alone costs. No stage changes an answer:
// each gives the first entry at the least squared distance, as one pass in
// table order does.
//
// | stage | built | costs | saves | set by |
// |---|---|---|---|---|
// | one pass over packed components (vectorised, AVX2 where the processor has it) | with the index, for tables under `kPackedPassBelowCount` entries: their only stage below `kGridFromCount` entries, and their first until the candidate lists pay above it | 6 bytes an entry | (26 ns a search at 140 entries, 91 ns at 500) | `linearPassBench` against `gridSearchBench` (the walk it stands for: 101 ns at 500, 104 ns at 700, where the pass takes 125 ns) |
// | one pass over the entries | first searches of a table of `kPackedPassBelowCount` entries or more | nothing | | `entryPassBench`: 3.7 us at 4,096, 29 us at 31,881 |
// | grid of distinct colours, about `kColoursPerCell` a cell | after `kPassesBeforeGrid` passes over the entries, or up front for a batch told of that many searches (`RgbSearch::prepareFor`); below `kPackedPassBelowCount` entries only with its candidate lists, once they pay | about 10 passes (0.26 ms at 31,881 entries) | a pass becomes a walk of nearby cells (100-130 ns) | `buildGridBench` against `entryPassBench` |
// | candidate lists per cell of a finer grid (levels up to 2^`kMostListBits` a side) | after `kSearchesPerColourBeforeLists` walks (or packed passes) per distinct colour (`kThreadedSearchesPerColourBeforeLists` from `kColoursNamedInBulk` colours), or up front for a batch told of `kSearchesPerColourForListsUpFront` searches a colour (`RgbSearch::prepareFor`), for at most `kMostListColours` colours, within `kMostBytesPerEntry` | on one thread 0.13 ms at 140 colours, 2.6 ms at 1,000, 5.0-5.3 ms at 4,096, 45 ms at 31,881 | a walk (100-130 ns) becomes one list's scan (14-32 ns) | `buildCellListsBench` against `gridSearchBench` and `gridListSearchBench` |
// | threads for the lists | from `kThreadsFromColours` colours: one for each processor the process may run on, or as many as a batch's naming has, at most `kMostThreads`, each level in `kListSlabsPerThread` slabs a thread | | the lists' time, shared | `buildCellListsOnThreadsBench`: 31,881 colours 45 / 28 / 21 / 10-11 ms on 1 / 2 / 4 / 8 threads; 4,096 colours 5.3 / 3.3 / 2.5 / 1.9 ms; 1,000 no faster on threads |
// | the command line's naming threads, for a batch from standard input | one for every `kLinesPerNamingThread` lines still expected (a file's size tells; from a pipe, as many again as came), no more than one a block of lines, and none unless two would be busy | a thread, its namer and the hand-overs: 8,000 lines took 2.6 ms on three threads against 2.2 ms on the reading thread alone | the naming, shared: 16,000 lines 2.6 against 3.0 ms, 40,000 lines 2.9 against 4.9 ms | `tintaro name --table css.plist` (148 names) on 2,000 to 40,000 colours from a file, whole process, against `taskset -c` one processor |
// | the command line's prepared entry texts | after one naming per `kNamingsPerEntryTextSlots` entries | a slot per entry | escaping each answer's texts again | `BM_NameMillionColourTexts` (bench/apps) |
// | every entry's texts at once, one copy for all threads | for a batch told of `kNamingsPerEntryForEveryText` namings an entry | a slot and a text per entry, once | each thread's own texts | `BM_NameMillionColourTextsWithLargeTable` (bench/apps), a profile on eight processors |
// | the command line's scan for names beginning with `#` | after `kHashTextsBeforeScan` colour texts | one look at every name | a name look-up per `#` text | `BM_NameMillionColourTexts` |
//
// Break-even of the candidate lists, in walks per distinct colour (build time
// on one thread over the time a search saves, bench/naming): 140 colours 12,
// 1,000 35, 4,096 20, 31,881 17. Threads share the build and the searches
// alike, so they leave it where it is; they shorten the wait for the lists.

#include <cstddef>

namespace tintaro::naming::plan {

/// Below this many entries one pass over packed components beats any index.
inline constexpr std::size_t kGridFromCount = 64;
/// Below this many entries the packed pass beats the grid's walk (91 against
/// 101 ns at 500 entries, 125 against 104 ns at 700): such a table takes it
/// until its candidate lists pay (`kSearchesPerColourBeforeLists` searches per
/// entry) and then builds its grid and lists at once. A batch of 2,000
/// colours on the 148 CSS names builds nothing; the picker dragging a slider
/// over the shipped table, whose queries keep to a few cells, gets the lists.
inline constexpr std::size_t kPackedPassBelowCount = 512;
/// Passes over the entries before the grid is built: building it costs
/// about this many (0.26 ms against 29 us at 31,881 entries, alike from
/// 4,096 to 1,000,000).
inline constexpr std::size_t kPassesBeforeGrid = 10;
/// Distinct colours per grid cell the grid aims at: fewer cells cost less to
/// build and hold, more mean fewer colours looked at per search.
inline constexpr std::size_t kColoursPerCell = 2;
/// At most 2^7 cells along each axis: about two million cells, 8 MiB of offsets.
inline constexpr int kMostBitsPerAxis = 7;

/// What a table may hold an entry, its names' bytes aside: the candidate
/// lists take only what the rest leaves of it. A table under
/// `kPackedPassBelowCount` entries keeps its packed copy besides (6 bytes an
/// entry, at most 3 KiB).
inline constexpr std::size_t kMostBytesPerEntry = 48;
/// Grid walks per distinct colour before the candidate lists are built,
/// about their break-even on one thread ...
inline constexpr std::size_t kSearchesPerColourBeforeLists = 16;
/// ... and with the threads that share their build: fewer than their
/// break-even (about 8), since a table that large is named in bulk, where
/// the searches to come are many (a million colours against 31,881 names:
/// 111 ms with 4, 131 ms with 8, `BM_NameMillionColourTextsWithLargeTable`).
inline constexpr std::size_t kThreadedSearchesPerColourBeforeLists = 4;
/// ... for tables of this many colours or more.
inline constexpr std::size_t kColoursNamedInBulk = 16384;
/// The lists index distinct colours in 16 bits; larger tables keep the walk.
inline constexpr std::size_t kMostListColours = 65535;
/// The lists' levels: 2^4 to 2^6 cells along each axis, about one cell a
/// colour; of the levels built, the byte budget decides which one is used.
inline constexpr int kLeastListBits = 4;
inline constexpr int kMostListBits = 6;
/// The longest list a level keeps (a longer one leaves its cell, and its
/// descendants, to the walk): this bounds each level's work by its parent's.
/// At the last level, where scanning a list stops beating the walk.
inline constexpr std::size_t kLongestListAtLastLevel = 192;
inline constexpr std::size_t kLongestListAt8Cells = 8192;
inline constexpr std::size_t kLongestListAt16Cells = 2048;
inline constexpr std::size_t kLongestListAt32Cells = 512;
/// How many colours of a list each of its colours is measured against when
/// dropping those another colour beats all over the cell.
inline constexpr std::size_t kBeaters = 12;
/// The lists are made in slabs by threads from this many colours on, where
/// they take milliseconds and threads halve them; a bulk naming's other
/// threads wait on them.
inline constexpr std::size_t kThreadsFromColours = 4096;
/// Threads for the lists at most: by default one for each processor the
/// process may run on, or as many as a batch's naming has.
inline constexpr unsigned kMostThreads = 32;
/// Slabs of cells per thread in each level, taken in turn: cells differ in
/// their work tenfold, and even slabs one a thread left threads idle.
inline constexpr std::size_t kListSlabsPerThread = 8;
/// A batch whose size is known before it is named (`RgbSearch::prepareFor`)
/// has its grid built up front from `kPassesBeforeGrid` searches, and its
/// lists from this many searches per distinct colour: about their
/// break-even, since no count has to find out whether the searches come.
inline constexpr std::size_t kSearchesPerColourForListsUpFront = 16;

/// The command line starts a naming thread for every this many lines a batch
/// is expected to hold: with 2,048, 8,000 lines were named slower on three
/// threads than on the reading thread alone; with this many, every batch
/// from 2,000 to 40,000 lines as fast or faster.
inline constexpr std::size_t kLinesPerNamingThread = 4096;

/// The command line keeps each entry's escaped texts once it has named one
/// colour per this many entries: writing a text costs about what making and
/// clearing a few dozen slots does.
inline constexpr std::size_t kNamingsPerEntryTextSlots = 64;
/// Past this many entries a slot each would cost more memory than the
/// escaping saves time.
inline constexpr std::size_t kMostEntriesWithTextSlots = std::size_t {1} << 20;
/// A batch told of this many namings an entry has every entry's texts
/// written at once, one copy that all its threads read: each thread would
/// otherwise write and keep its own (a million colours against 31,881 names
/// on eight threads: 26 ms of their time against 7 ms on one).
inline constexpr std::size_t kNamingsPerEntryForEveryText = 8;
/// Colour texts beginning with `#` looked up as names before the command line
/// asks once whether any name begins with `#` (and, if none does, skips the
/// look-up for every such text).
inline constexpr std::size_t kHashTextsBeforeScan = 64;

} // namespace tintaro::naming::plan
