#include "apps/panel/PanelOptions.h"

#include "naming/ColourText.h"

#include <QCommandLineParser>

#include <cstdio>

namespace tintaro::panel {

namespace {

void printTo(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

EndWith usageError(const QString& message)
{
    printTo(stderr, QStringLiteral("tintaro-panel: %1\nTry 'tintaro-panel --help'.\n").arg(message));
    return {2};
}

} // namespace

std::variant<PanelOptions, EndWith> parsePanelOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A colour panel that loads colour picker pages (*.colorPicker bundles)."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    const QCommandLineOption pickers(QStringLiteral("pickers"),
        QStringLiteral("Load the picker bundles in DIR (default: $XDG_DATA_HOME/tintaro/pickers, then the "
                       "installed ones)."),
        QStringLiteral("DIR"));
    const QCommandLineOption colour(QStringLiteral("color"),
        QStringLiteral("Start with this colour, as a colour text such as #ff8000."), QStringLiteral("TEXT"));
    const QCommandLineOption page(QStringLiteral("page"),
        QStringLiteral("Start on this page: a picker's name (its tool-tip or class) or \"standard\"."),
        QStringLiteral("NAME"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
        QStringLiteral("Show the panel, save a picture of it as PNG to FILE and exit."), QStringLiteral("FILE"));
    const QCommandLineOption dark(QStringLiteral("dark"),
        QStringLiteral("Draw the panel in a dark theme, whatever the desktop's theme."));
    const QCommandLineOption about(QStringLiteral("about"),
        QStringLiteral("Open the page's about sheet; with --screenshot, the picture is of the sheet."));
    const QCommandLineOption pick(QStringLiteral("pick"),
        QStringLiteral("Pick a colour from the screen without showing the panel, print it with its name "
                       "(colour text, name, the name's colour text, closeness) and exit; 1 when cancelled."));
    const QCommandLineOption history(QStringLiteral("history"),
        QStringLiteral("Print the colours the panel took last, newest first, each named as 'tintaro name' "
                       "names it, and exit; needs no display."));
    const QCommandLineOption json(QStringLiteral("json"),
        QStringLiteral("With --pick or --history: print the naming as JSON, as 'tintaro name --json' does."));
    parser.addOptions({help, version, pickers, colour, page, screenshot, dark, about, pick, history, json});

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        printTo(stdout, parser.helpText());
        return EndWith{0};
    }
    if (parser.isSet(version)) {
        printTo(stdout, QStringLiteral("tintaro-panel %1\n").arg(QStringLiteral(TINTARO_VERSION)));
        return EndWith{0};
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));

    PanelOptions options;
    if (parser.isSet(pickers))
        options.pickersDirectory = std::filesystem::path(parser.value(pickers).toStdString());
    if (parser.isSet(colour)) {
        const std::string text = parser.value(colour).toStdString();
        const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(text);
        if (!fractions)
            return usageError(QStringLiteral("'%1' is not a colour text like #ff8000").arg(parser.value(colour)));
        options.colour = platform::Colour::withCalibratedRed(fractions->red, fractions->green, fractions->blue, 1.0);
    }
    if (parser.isSet(page))
        options.page = parser.value(page);
    if (parser.isSet(screenshot)) {
        if (parser.value(screenshot).isEmpty())
            return usageError(QStringLiteral("--screenshot needs a file name"));
        options.screenshotFile = parser.value(screenshot);
    }
    options.darkTheme = parser.isSet(dark);
    options.openAboutSheet = parser.isSet(about);
    options.pick = parser.isSet(pick);
    options.pickJson = parser.isSet(json);
    options.history = parser.isSet(history);
    if (options.pickJson && !options.pick && !options.history)
        return usageError(QStringLiteral("--json goes with --pick or --history"));
    if (options.pick && options.history)
        return usageError(QStringLiteral("--pick and --history do not go together"));
    if (options.pick && options.screenshotFile)
        return usageError(QStringLiteral("--pick and --screenshot do not go together"));
    return options;
}

} // namespace tintaro::panel
