#pragma once

#include "base/Result.h"
#include "base/SeededHash.h"
#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"
#include "naming/search/SearchPlan.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tintaro::apps {

/// A colour as it was given in a text: to `tintaro name`, or pasted or
/// dropped on the panel.
struct ColourInput {
    naming::Components colour;
    /// 0 to 1, for the forms that carry one; never used for naming.
    std::optional<double> alpha;
    /// A CSS colour outside sRGB, brought into it.
    bool gamutMapped = false;
};

/// The forms a colour may take, for messages and help.
extern const std::string_view acceptedColourForms;

/// A CSS colour text (naming/css/CssColourReader.h) read as CSS reads it,
/// components out of range clamped: how `tintaro scan` reads what it finds
/// in a stylesheet. The alpha is rounded as the command line's forms round
/// it; the reason quotes the part it concerns, escaped.
base::Result<ColourInput, std::string> readCssColourText(std::string_view text);

/// Reads colours in the command line's own forms, with leading and trailing
/// blanks (spaces, tabs) ignored:
/// - hexadecimal: #rrggbb, #rgb (each digit doubled), #rrggbbaa, #rgba,
///   each with or without the #, either case;
/// - three integers 0-255 separated by commas or by blanks: "R,G,B", "R G B";
/// - CSS rgb() and rgba(), any case, with commas or blanks (and "/ alpha"),
///   integers 0-255 or percentages, an optional alpha (0-1 or a percentage);
/// - a name of the table, as the picker's name entry takes it: the whole
///   text, same case (any case when case is ignored);
/// - every other CSS colour form (naming/css/CssColourReader.h): hsl(),
///   hwb(), lab(), lch(), oklab(), oklch(), color(), the CSS named colours
///   in any case, transparent; rgb() forms the command line's own reading
///   does not take (none, exponents) are read as CSS reads them too, but a
///   component out of range is still refused rather than clamped.
/// A name of the table wins over the bare hexadecimal form it may look like
/// ("add", "bed"), since the table is the user's own vocabulary, and over a
/// CSS named colour it is spelt like (exactly, or in any case when case is
/// ignored). Nothing is skipped or ignored: a text that is none of these is
/// refused.
class ColourReader {
public:
    /// Without a table, no name is a colour.
    explicit ColourReader(const naming::ColourTable* table = nullptr, bool ignoreCase = false);

    /// The colour, or what is wrong with the text (a reason without the
    /// list of accepted forms; any part of the text it quotes is escaped).
    base::Result<ColourInput, std::string> read(std::string_view text) const;

private:
    // Keyed by names from outside files: the seeded hash.
    using FoldedNames = std::unordered_map<std::string, std::size_t, base::SeededTextHash, std::equal_to<>>;

    std::optional<naming::Components> colourOfName(std::string_view name) const;
    /// The first entry in table order whose name equals `name` case folded.
    const naming::ColourTable::Entry* entryOfNameInAnyCase(std::string_view name) const;
    /// Case-folded name -> index of its first entry in table order.
    const FoldedNames& foldedNames() const;
    /// False only when no name of the table (or, ignoring case, no folded
    /// name) begins with '#', so that no name look-up can match a text
    /// beginning with it. Scanning the names to tell pays only over many
    /// such texts: the first few are answered true, and take the look-ups
    /// (a probe each, matching nothing the scan would not have ruled out).
    bool namesMayBeginWithHash() const;

    const naming::ColourTable* table_;
    bool ignoreCase_;
    mutable FoldedNames foldedNames_;
    mutable bool foldedNamesBuilt_ = false;
    mutable bool hashNamesKnown_ = false;
    mutable bool hashNames_ = false;
    mutable std::size_t hashTextsBeforeScan_ = naming::plan::kHashTextsBeforeScan;
};

} // namespace tintaro::apps
