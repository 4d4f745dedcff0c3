/*
 * Lets GoogleTest print styled text as words instead of raw bytes. The overloads nest: a text
 * prints its runs, and a run prints its attributes. They live in the namespace of the types
 * because GoogleTest finds PrintTo by argument-dependent lookup.
 */
#pragma once

// Readable failure messages for styled text.

#include "platform/StyledText.h"

#include <ostream>

namespace tintaro::platform {

inline void PrintTo(const TextAttributes& a, std::ostream* out)
{
    *out << (a.bold ? "bold " : "") << (a.italic ? "italic " : "") << (a.underline ? "underline " : "") << a.pointSize
         << "pt";
    if (!a.fontName.empty())
        *out << " '" << a.fontName << "'";
    // The stream stays in hex until told otherwise, so dec is restored for the numbers of later
    // runs.
    if (a.colour)
        *out << " colour " << std::hex << *a.colour << std::dec;
    if (a.link)
        *out << " link " << *a.link;
}

inline void PrintTo(const TextRun& run, std::ostream* out)
{
    *out << "[" << run.start << "+" << run.length << " ";
    PrintTo(run.attributes, out);
    *out << "]";
}

inline void PrintTo(const StyledText& text, std::ostream* out)
{
    *out << '"' << text.text << "\" ";
    for (const TextRun& run : text.runs)
        PrintTo(run, out);
}

} // namespace tintaro::platform
