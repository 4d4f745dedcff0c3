#include "apps/cli/DisplayWidth.h"

#include "base/Utf8.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace tintaro::cli {

namespace {

/// The C library's own character widths, read in its built-in UTF-8 locale
/// whatever the user's: the terminal's width of each character, as the C
/// library's tables give it.
locale_t utf8Locale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

std::size_t columnsOf(char32_t c)
{
    const locale_t utf8 = utf8Locale();
    if (utf8 == locale_t{})
        return 1;
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    // A control character has no width of its own: escaped text holds none.
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

} // namespace

std::size_t displayWidth(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const auto decoded = base::decodeUtf8(text, at)) {
            columns += columnsOf(decoded->codePoint);
            at += decoded->length;
        } else {
            ++columns;
            ++at;
        }
    }
    return columns;
}

void appendPadded(std::string& out, std::string_view text, std::size_t width)
{
    out += text;
    const std::size_t shown = displayWidth(text);
    if (shown < width)
        out.append(width - shown, ' ');
}

} // namespace tintaro::cli
