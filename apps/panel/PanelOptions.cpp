/*
 * Turns the argument list into PanelOptions, or into the status to end with. The option names come
 * from panelOptionTexts, while their meaning and the rules for combining them are here. Parse
 * errors come first, then --help and --version, then stray arguments, then the values and last the
 * combinations, and the first that applies decides the result. Help, version and error messages
 * are printed before EndWith is returned, so the caller has only to end.
 */
#include "apps/panel/PanelOptions.h"

#include "apps/common/ColourInput.h"
#include "apps/panel/MessageText.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PanelOptionTexts.h"
#include "naming/text/ColourText.h"

#include <QCommandLineParser>

#include <cstdio>
#include <string>

namespace tintaro::panel {

namespace {

void printTo(std::FILE* stream, const QString& text)
{
    // The converted bytes are a temporary that lives until the end of this statement, long enough
    // for fputs.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

EndWith usageError(const QString& message)
{
    // The message quotes arguments: escaped, and written as UTF-8 bytes.
    const std::string line = "tintaro-panel: " + messageText(message) + "\nTry 'tintaro-panel --help'.\n";
    // Goes to stderr, so that a pipe reading the output of --pick or --history does not get
    // messages mixed in.
    std::fputs(line.c_str(), stderr);
    return {2};
}

} // namespace

std::variant<PanelOptions, EndWith> parsePanelOptions(const QStringList& arguments)
{
    // Only the names come from the table here: the help is panelHelpText's.
    QCommandLineParser parser;
    for (const PanelOptionText& text : panelOptionTexts()) {
        QStringList names;
        // Qt takes a one-character name as a short option, so help answers to both -h and --help.
        if (text.shortName != '\0')
            names.append(QString(QLatin1Char(text.shortName)));
        names.append(QString::fromUtf8(text.name.data(), static_cast<qsizetype>(text.name.size())));
        // The value name decides the kind of option: an empty one makes a plain switch, any other
        // makes Qt demand a value, so a trailing --page with nothing after it fails in parse.
        parser.addOption(QCommandLineOption(
            names, QString(), QString::fromUtf8(text.valueName.data(), static_cast<qsizetype>(text.valueName.size()))));
    }
    // These have to match the long names in the table. A name changed only there would still be
    // accepted on the command line but have no effect.
    const QString help = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    const QString pickers = QStringLiteral("pickers");
    const QString colour = QStringLiteral("color");
    const QString page = QStringLiteral("page");
    const QString screenshot = QStringLiteral("screenshot");
    const QString dark = QStringLiteral("dark");
    const QString about = QStringLiteral("about");
    const QString pick = QStringLiteral("pick");
    const QString history = QStringLiteral("history");
    const QString json = QStringLiteral("json");
    const QString describe = QStringLiteral("describe");

    // parse only reports an error, where process would print it and end the program itself, past
    // usageError and its status 2.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Asked before stray arguments are looked at: "--help extra" prints the help and ends with 0,
    // while "--help --nonsense" has already failed in parse with 2.
    if (parser.isSet(help)) {
        std::fputs(panelHelpText().c_str(), stdout);
        return EndWith{0};
    }
    if (parser.isSet(version)) {
        printTo(stdout, QStringLiteral("tintaro-panel %1\n").arg(QStringLiteral(TINTARO_VERSION)));
        return EndWith{0};
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));

    PanelOptions options;
    // The folder is taken as given, with no check that it exists. When an option is repeated,
    // value gives the last one.
    if (parser.isSet(pickers))
        options.pickersDirectory = std::filesystem::path(parser.value(pickers).toStdString());
    if (parser.isSet(colour)) {
        // Every form tintaro name reads. A text that is none may still be a
        // name of the Tintaro bundle's table, which is read once the bundle
        // is found (main resolves it, or refuses it then).
        const QString text = parser.value(colour);
        // The length is measured before trimming, and a text above longestText skips ColourReader:
        // the error result made in its place counts as false and leads to the last branch. Both
        // readers' results become opaque colours, with alpha 1.0.
        const std::string bytes = text.toStdString();
        if (const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(bytes)) {
            // A colour text reads as the page reads it: each pair over 255 in
            // single precision, widened.
            options.colour
                = platform::Colour::withCalibratedRed(fractions->red, fractions->green, fractions->blue, 1.0);
        } else if (const auto read = text.size() <= PanelColourReader::longestText
                       ? apps::ColourReader().read(text.trimmed().toStdString())
                       : base::Result<apps::ColourInput, std::string>(std::string("too long"))) {
            const naming::Components& components = read.value().colour;
            options.colour = platform::Colour::withCalibratedRed(naming::fractionFromComponent(components.red),
                naming::fractionFromComponent(components.green), naming::fractionFromComponent(components.blue), 1.0);
        } else {
            // Kept just as typed, spaces included. At most one of colour and colourText is set, so
            // a caller can tell a finished colour from one still to be looked up.
            options.colourText = text;
        }
    }
    if (parser.isSet(page))
        options.page = parser.value(page);
    if (parser.isSet(screenshot)) {
        // An empty value, as in --screenshot "", satisfies Qt's parser but names no file.
        if (parser.value(screenshot).isEmpty())
            return usageError(QStringLiteral("--screenshot needs a file name"));
        options.screenshotFile = parser.value(screenshot);
    }
    options.darkTheme = parser.isSet(dark);
    options.openAboutSheet = parser.isSet(about);
    options.pick = parser.isSet(pick);
    options.pickJson = parser.isSet(json);
    options.history = parser.isSet(history);
    options.pickDescribe = parser.isSet(describe);
    // The order of these checks picks the message when several rules are broken: --describe with
    // --json and nothing else complains about --describe. --history allows --json but not
    // --describe.
    if (options.pickDescribe && !options.pick)
        return usageError(QStringLiteral("--describe goes with --pick"));
    if (options.pickJson && !options.pick && !options.history)
        return usageError(QStringLiteral("--json goes with --pick or --history"));
    if (options.pick && options.history)
        return usageError(QStringLiteral("--pick and --history do not go together"));
    // --pick works without showing the panel, so there would be nothing to take a picture of.
    if (options.pick && options.screenshotFile)
        return usageError(QStringLiteral("--pick and --screenshot do not go together"));
    return options;
}

} // namespace tintaro::panel
