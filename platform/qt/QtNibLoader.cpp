#include "platform/qt/QtNibLoader.h"

#include "platform/Bundle.h"
#include "platform/qt/FormBuilder.h"
#include "platform/qt/QtButton.h"
#include "platform/qt/QtColourWell.h"
#include "platform/qt/QtFieldEditor.h"
#include "platform/qt/QtLevelControl.h"
#include "platform/qt/QtLoadedNib.h"
#include "platform/qt/QtSlider.h"
#include "platform/qt/QtTextControl.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtView.h"
#include "platform/qt/QtWindow.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <optional>

namespace tintaro::platform::qt {

namespace {

// A picker page has a few dozen widgets nested a dozen deep; these bounds
// keep a hostile file from exhausting memory or QUiLoader's recursion.
constexpr qint64 maxLayoutBytes = 1 << 20;
constexpr int maxDepth = 128;
constexpr int maxWidgets = 4096;

std::string text(const QString& string)
{
    return string.toStdString();
}

/// The file's bytes when it is well-formed XML within the bounds above.
std::optional<QByteArray> readLayout(const std::filesystem::path& path, std::string& error)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    if (file.size() > maxLayoutBytes) {
        error = path.string() + " is larger than a layout may be";
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxLayoutBytes + 1);
    if (bytes.size() > maxLayoutBytes) {
        error = path.string() + " is larger than a layout may be";
        return std::nullopt;
    }

    QXmlStreamReader reader(bytes);
    int depth = 0;
    int widgets = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                error = "elements nested deeper than " + std::to_string(maxDepth);
                return std::nullopt;
            }
            if (reader.name() == QLatin1String("widget") && ++widgets > maxWidgets) {
                error = "more than " + std::to_string(maxWidgets) + " widgets";
                return std::nullopt;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error = "malformed XML at line " + std::to_string(reader.lineNumber()) + ": " + text(reader.errorString());
        return std::nullopt;
    }
    return bytes;
}

/// The adapter for a declared widget of the layout, or null for structure.
std::unique_ptr<QtControl> adapterFor(QWidget* widget, const QString& className, bool isRoot, Workspace& workspace)
{
    if (isRoot)
        return std::make_unique<QtView>(widget);
    if (className == QLatin1String("QLineEdit"))
        if (auto* lineEdit = qobject_cast<QLineEdit*>(widget))
            return std::make_unique<QtTextControl>(lineEdit);
    if (className == QLatin1String("QLabel"))
        if (auto* label = qobject_cast<QLabel*>(widget))
            return std::make_unique<QtTextControl>(label);
    if (className == QLatin1String("QSlider"))
        if (auto* slider = qobject_cast<QSlider*>(widget))
            return std::make_unique<QtSlider>(slider);
    if (className == QLatin1String("QProgressBar"))
        if (auto* bar = qobject_cast<QProgressBar*>(widget))
            return std::make_unique<QtLevelControl>(bar);
    if (className == QLatin1String("ColorWell"))
        if (auto* well = dynamic_cast<ColorWell*>(widget))
            return std::make_unique<QtColourWell>(well);
    if (className == QLatin1String("QPushButton") || className == QLatin1String("QToolButton"))
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return std::make_unique<QtButton>(button);
    if (className == QLatin1String("QTextBrowser") || className == QLatin1String("QTextEdit"))
        if (auto* textEdit = qobject_cast<QTextEdit*>(widget))
            return std::make_unique<QtTextView>(textEdit, workspace);
    if (className == QLatin1String("QDialog"))
        return std::make_unique<QtWindow>(widget);
    return nullptr;
}

struct Declared {
    QWidget* widget;
    QString className;
    QtControl* control; // null for structure
};

std::string describe(const Declared& item)
{
    return "'" + text(item.widget->objectName()) + "' (" + text(item.className) + ")";
}

} // namespace

std::unique_ptr<LoadedNib> QtNibLoader::loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner)
{
    const std::optional<std::filesystem::path> path = bundle.pathForResource(name, "ui");
    if (!path) {
        fail("no layout " + std::string(name) + ".ui in " + bundle.bundlePath().string());
        return nullptr;
    }
    return loadNibAtPath(*path, owner);
}

std::unique_ptr<QtLoadedNib> QtNibLoader::loadNibAtPath(const std::filesystem::path& path, NibOwner& owner)
{
    std::string error;
    std::optional<QByteArray> bytes = readLayout(path, error);
    if (!bytes)
        return fail(error);

    FormBuilder builder;
    builder.setWorkingDirectory(QDir(QString::fromStdString(path.parent_path().string())));
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> root(builder.load(&buffer, nullptr));
    if (!root)
        return fail("the layout makes no widget: " + text(builder.errorString()));

    // Adapters for every declared control; not yet connected to the owner.
    std::vector<std::unique_ptr<QtControl>> controls;
    std::vector<Declared> declared;
    std::map<std::string, std::vector<QtControl*>, std::less<>> byName;
    for (const FormBuilder::Created& created : builder.created()) {
        std::unique_ptr<QtControl> control
            = adapterFor(created.widget, created.className, created.widget == root.get(), workspace_);
        declared.push_back({created.widget, created.className, control.get()});
        if (control) {
            if (!created.widget->objectName().isEmpty())
                byName[text(created.widget->objectName())].push_back(control.get());
            controls.push_back(std::move(control));
        }
    }

    // Outlets: every slot gets the control of its name, or none.
    std::vector<std::pair<const OutletSlot*, Control*>> outlets;
    for (const OutletSlot& slot : owner.outletSlots()) {
        Control* control = nullptr;
        if (const auto found = byName.find(slot.name); found != byName.end()) {
            if (found->second.size() > 1)
                return fail("more than one control is named " + std::string(slot.name));
            control = found->second.front();
        }
        if (!slot.outlet.fits(control))
            return fail("control " + std::string(slot.name) + " is of the wrong kind for its outlet");
        outlets.emplace_back(&slot, control);
    }

    // Actions and delegates, as the layout's dynamic properties name them.
    std::vector<std::pair<QtControl*, std::string>> actions;
    std::vector<QtTextControl*> delegated;
    for (const Declared& item : declared) {
        const QVariant action = item.widget->property("action");
        if (action.isValid()) {
            const std::string selector = text(action.toString());
            if (!item.control || !item.control->sendsActions())
                return fail(describe(item) + " cannot send an action");
            if (selector.empty() || !owner.respondsToAction(selector))
                return fail("the owner has no action '" + selector + "' for " + describe(item));
            actions.emplace_back(item.control, selector);
        }
        const QVariant delegate = item.widget->property("delegate");
        if (delegate.isValid()) {
            auto* textControl = dynamic_cast<QtTextControl*>(item.control);
            if (delegate.toString() != QLatin1String("owner"))
                return fail("unknown delegate '" + text(delegate.toString()) + "' for " + describe(item));
            if (!textControl || !textControl->lineEdit())
                return fail(describe(item) + " cannot have a delegate");
            delegated.push_back(textControl);
        }
    }

    // Everything checked: connect.
    for (auto& [control, selector] : actions)
        control->setAction(ActionBinding(owner, selector));
    std::vector<std::unique_ptr<QtFieldEditor>> fieldEditors;
    if (TextFieldDelegate* delegate = owner.textFieldDelegate())
        for (QtTextControl* textControl : delegated)
            fieldEditors.push_back(std::make_unique<QtFieldEditor>(*textControl, *textControl->lineEdit(), *delegate));
    std::vector<QPointer<QWidget>> windows;
    for (const Declared& item : declared)
        if (item.control && item.widget != root.get() && dynamic_cast<QtWindow*>(item.control)) {
            item.widget->hide();
            windows.emplace_back(item.widget);
        }
    for (auto& [slot, control] : outlets)
        slot->outlet.bind(owner, control);

    lastError_.clear();
    return std::make_unique<QtLoadedNib>(root.release(), std::move(windows), std::move(controls), std::move(fieldEditors));
}

std::unique_ptr<QtLoadedNib> QtNibLoader::fail(std::string reason)
{
    lastError_ = std::move(reason);
    return nullptr;
}

} // namespace tintaro::platform::qt
