/*
 * Converts between styled text, whose runs count UTF-8 bytes, and a QTextDocument, whose fragments
 * carry character formats. Writing turns a run into a format and inserts its text; reading walks
 * blocks and fragments and rebuilds the runs. The two directions share one private format
 * property: it holds a link's own colour while another is drawn, so a change to how one side uses
 * it must be matched on the other.
 */
#include "platform/qt/StyledTextDocument.h"

#include "platform/qt/ColourContrast.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tintaro::platform::qt {

namespace {

// A link drawn in another colour than the document's keeps the document's
// here, so that reading the text back gives what was written.
constexpr int documentColourProperty = QTextFormat::UserProperty + 1;

QTextCharFormat charFormat(const TextAttributes& attributes, const std::optional<LinkLegibility>& legibility)
{
    QTextCharFormat format;
    format.setFontWeight(attributes.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(attributes.italic);
    format.setFontUnderline(attributes.underline);
    if (attributes.pointSize > 0.0)
        format.setFontPointSize(attributes.pointSize);
    if (!attributes.fontName.empty())
        format.setFontFamilies(QStringList{QString::fromStdString(attributes.fontName)});
    // The low 24 bits hold red, green and blue; filling the top byte makes the value a complete
    // opaque QRgb.
    if (attributes.colour)
        format.setForeground(QColor::fromRgb(static_cast<QRgb>(*attributes.colour | 0xff000000u)));
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(QString::fromStdString(*attributes.link));
        if (attributes.colour && legibility) {
            const QColor own = QColor::fromRgb(static_cast<QRgb>(*attributes.colour | 0xff000000u));
            // Reached for links with a colour of their own; a link without one keeps the look the
            // view gives it.
            if (contrastRatio(own, legibility->background) < minimumReadableContrast) {
                format.setForeground(legibility->readableLink);
                format.setProperty(documentColourProperty, static_cast<qulonglong>(*attributes.colour));
            }
        }
    }
    return format;
}

// The reverse of charFormat. A point size, family or colour that the format does not set is left
// at its TextAttributes default instead of being read as a value.
TextAttributes attributesOf(const QTextCharFormat& format)
{
    TextAttributes attributes;
    // Heavier weights than Bold count as bold too, since the styled text has just the two.
    attributes.bold = format.fontWeight() >= QFont::Bold;
    attributes.italic = format.fontItalic();
    attributes.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontPointSize))
        attributes.pointSize = format.fontPointSize();
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        attributes.fontName = families.front().toStdString();
    // The stored colour goes first: where it exists, the foreground is the readable substitute,
    // and reading that would change the text's real colour.
    if (format.hasProperty(documentColourProperty))
        attributes.colour = static_cast<uint32_t>(format.property(documentColourProperty).toULongLong());
    else if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.colour = format.foreground().color().rgb() & 0xffffffu;
    if (format.isAnchor())
        attributes.link = format.anchorHref().toStdString();
    return attributes;
}

/// Appends a stretch, joining it to the last run when both look the same.
void append(StyledText& styled, const std::string& text, const TextAttributes& attributes)
{
    if (text.empty())
        return;
    // A new run starts where the text collected so far ends, so the runs touch each other and
    // cover the text without gaps.
    if (!styled.runs.empty() && styled.runs.back().attributes == attributes)
        styled.runs.back().length += text.size();
    else
        styled.runs.push_back({styled.text.size(), text.size(), attributes});
    styled.text += text;
}

} // namespace

void writeStyledText(QTextDocument& document, const StyledText& text, const std::optional<LinkLegibility>& legibility)
{
    document.clear();
    QTextCursor cursor(&document);
    // Groups the insertions into one edit, so that the document handles them as a single change
    // and not run by run.
    cursor.beginEditBlock();
    const std::size_t size = text.text.size();
    std::size_t done = 0;
    auto insert = [&](std::size_t from, std::size_t to, const QTextCharFormat& format) {
        if (to > from)
            cursor.insertText(QString::fromUtf8(text.text.data() + from, static_cast<qsizetype>(to - from)), format);
    };
    // Runs out of order, overlapping or past the end are cut to what is left;
    // text that no run covers takes the default look.
    for (const TextRun& run : text.runs) {
        // Starting no earlier than `done` keeps text from being inserted twice. With 10 bytes and
        // runs 0 to 4 and 2 to 6, the second is cut to start at 4 and adds bytes 4 and 5.
        const std::size_t start = std::clamp(run.start, done, size);
        // The length is limited before it is added to the start, so a huge length cannot overflow
        // the sum.
        const std::size_t runEnd = run.start >= size ? size : run.start + std::min(run.length, size - run.start);
        // A run that lies wholly inside covered text would end before its start; this makes it
        // empty, and insert skips it.
        const std::size_t end = std::max(runEnd, start);
        insert(done, start, charFormat(TextAttributes{}, legibility));
        insert(start, end, charFormat(run.attributes, legibility));
        done = std::max(done, end);
    }
    insert(done, size, charFormat(TextAttributes{}, legibility));
    cursor.endEditBlock();
}

StyledText readStyledText(const QTextDocument& document)
{
    StyledText styled;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The break takes the look of what comes before it.
            const TextAttributes before
                = styled.runs.empty() ? attributesOf(block.previous().charFormat()) : styled.runs.back().attributes;
            // Blocks carry no newline in their fragments, so it is put back here. When the
            // document opens with an empty paragraph there is no run yet, and the look comes from
            // that paragraph's own format.
            append(styled, "\n", before);
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.isValid())
                append(styled, piece.text().toStdString(), attributesOf(piece.charFormat()));
        }
    }
    return styled;
}

} // namespace tintaro::platform::qt
