/*
 * Builds the whole table as one string in two passes: the first escapes the texts and finds the
 * widest cell of each column, the second pads the cells to those widths. Escaping has to come
 * before measuring, because an escape can be wider than the character it replaces. Without rows
 * the result is the header line alone.
 */
#include "apps/cli/NameListTable.h"

#include "apps/cli/DisplayWidth.h"
#include "base/TextEscape.h"

#include <algorithm>
#include <array>

namespace tintaro::cli {

std::string alignedNameLists(const std::vector<NameListRow>& rows)
{
    constexpr std::size_t columns = 5;
    using Line = std::array<std::string, columns>;
    std::vector<Line> lines{{"KEY", "NAMES", "TITLE", "ORIGIN", "LICENCE"}};
    for (const NameListRow& row : rows) {
        lines.push_back({base::escapedText(row.key), std::to_string(row.names), base::escapedText(row.title),
            base::escapedText(row.origin), base::escapedText(row.licence)});
    }
    // The header is measured with the rows, so NAMES makes the count column at least 5 wide and a
    // count of 148 gets two spaces in front. As each width is a maximum over all lines, the
    // subtraction below cannot wrap around.
    std::array<std::size_t, columns> widths{};
    for (const Line& line : lines)
        for (std::size_t column = 0; column < columns; ++column)
            widths[column] = std::max(widths[column], displayWidth(line[column]));

    std::string out;
    for (const Line& line : lines) {
        appendPadded(out, line[0], widths[0]);
        out += "  ";
        // Counts line up on their last digit.
        out.append(widths[1] - displayWidth(line[1]), ' ');
        out += line[1];
        for (std::size_t column = 2; column < columns; ++column) {
            out += "  ";
            if (column + 1 < columns)
                appendPadded(out, line[column], widths[column]);
            else
                out += line[column];
        }
        out += '\n';
    }
    return out;
}

} // namespace tintaro::cli
