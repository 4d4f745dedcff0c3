#include "platform/qt/QtControlBuilder.h"

#include "platform/layout/LayoutLimits.h"
#include "platform/layout/UiLayoutWriter.h"
#include "platform/qt/ColorWell.h"
#include "platform/qt/FormBuilder.h"
#include "platform/qt/QtButton.h"
#include "platform/qt/QtColourWell.h"
#include "platform/qt/QtLevelControl.h"
#include "platform/qt/QtSlider.h"
#include "platform/qt/QtTextControl.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtView.h"
#include "platform/qt/QtWindow.h"

#include <QBuffer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVariant>

namespace tintaro::platform::qt {

namespace {

using layout::ControlKind;

// Marks each widget Qt makes with its place in the description; removed
// once read.
constexpr char indexProperty[] = "layoutWidgetIndex";

/// A field whose layout asks for numbers (inputMethodHints with
/// Qt::ImhFormattedNumbersOnly or Qt::ImhDigitsOnly) takes what an integer
/// is written with: digits and a leading minus sign. Typing or pasting
/// anything else is refused as the user does it; the owner still reads
/// whatever integer the field then holds, values out of range included.
void acceptOnlyIntegersWhereAsked(QLineEdit& field)
{
    if (!(field.inputMethodHints() & (Qt::ImhFormattedNumbersOnly | Qt::ImhDigitsOnly)))
        return;
    static const QRegularExpression integerText(QStringLiteral("-?[0-9]*"));
    field.setValidator(new QRegularExpressionValidator(integerText, &field));
}

/// The adapter of a widget of that kind, or null when the widget Qt made is
/// not of the class the kind needs.
std::unique_ptr<QtControl> adapterFor(QWidget* widget, ControlKind kind, Workspace& workspace)
{
    switch (kind) {
    case ControlKind::Page:
        return std::make_unique<QtView>(widget);
    case ControlKind::TextField:
        if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
            acceptOnlyIntegersWhereAsked(*lineEdit);
            return std::make_unique<QtTextControl>(lineEdit);
        }
        break;
    case ControlKind::Label:
        if (auto* label = qobject_cast<QLabel*>(widget))
            return std::make_unique<QtTextControl>(label);
        break;
    case ControlKind::Slider:
        if (auto* slider = qobject_cast<QSlider*>(widget))
            return std::make_unique<QtSlider>(slider);
        break;
    case ControlKind::Level:
        if (auto* bar = qobject_cast<QProgressBar*>(widget))
            return std::make_unique<QtLevelControl>(bar);
        break;
    case ControlKind::ColourWell:
        if (auto* well = dynamic_cast<ColorWell*>(widget))
            return std::make_unique<QtColourWell>(well);
        break;
    case ControlKind::Button:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return std::make_unique<QtButton>(button);
        break;
    case ControlKind::TextView:
        if (auto* textEdit = qobject_cast<QTextEdit*>(widget))
            return std::make_unique<QtTextView>(textEdit, workspace);
        break;
    case ControlKind::Sheet:
        return std::make_unique<QtWindow>(widget);
    case ControlKind::Structure:
        break;
    }
    return nullptr;
}

NibLoadError notBuilt(const layout::Widget& widget, const std::string& why)
{
    return NibLoadError{NibLoadFailure::NotBuilt, widget.name, "Qt made no widget for "
            + layout::describeWidget(widget) + ": " + why};
}

} // namespace

std::optional<NibLoadError> QtControlBuilder::build(const layout::LayoutDescription& layout)
{
    QByteArray bytes = QByteArray::fromStdString(layout::writeUiLayout(layout, indexProperty));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<FormBuilder> builder = FormBuilder::make();
    root_.reset(builder->load(&buffer, nullptr));
    if (!root_)
        return notBuilt(layout.page(), builder->errorString().toStdString());

    std::vector<QWidget*> widgets(layout.widgets.size(), nullptr);
    for (const FormBuilder::Created& created : builder->created()) {
        bool isIndex = false;
        const qsizetype index = created.widget->property(indexProperty).toLongLong(&isIndex);
        created.widget->setProperty(indexProperty, QVariant());
        if (isIndex && index >= 0 && static_cast<std::size_t>(index) < widgets.size())
            widgets[static_cast<std::size_t>(index)] = created.widget;
    }

    controls_.assign(layout.widgets.size(), nullptr);
    for (std::size_t index = 0; index < layout.widgets.size(); ++index) {
        const layout::Widget& widget = layout.widgets[index];
        if (widget.kind == ControlKind::Structure)
            continue;
        if (!widgets[index])
            return notBuilt(widget, "it is missing from what Qt's loader made");
        std::unique_ptr<QtControl> control = adapterFor(widgets[index], widget.kind, workspace_);
        if (!control)
            return notBuilt(widget, "Qt's loader made a widget of another class");
        if (widget.kind == ControlKind::Sheet) {
            widgets[index]->hide();
            windows_.emplace_back(widgets[index]);
        }
        controls_[index] = control.get();
        owned_.push_back(std::move(control));
    }
    return checkLaidOutSize(layout, widgets);
}

std::optional<NibLoadError> QtControlBuilder::checkLaidOutSize(const layout::LayoutDescription& layout,
    const std::vector<QWidget*>& widgets) const
{
    // Each size is bounded, but many widgets side by side, or long texts,
    // still add up: measure the laid-out page and sheets before anything
    // is shown or painted.
    const int most = layout::LayoutLimits{}.maxPixels;
    for (std::size_t index = 0; index < layout.widgets.size(); ++index) {
        const layout::Widget& widget = layout.widgets[index];
        if (widget.kind != ControlKind::Page && widget.kind != ControlKind::Sheet)
            continue;
        // Takes the larger of the two hints in each dimension: 300x200 and 320x100 give 320x200. A
        // size equal to the bound passes.
        const QSize size = widgets[index]->sizeHint().expandedTo(widgets[index]->minimumSizeHint());
        if (size.width() > most || size.height() > most)
            return NibLoadError{NibLoadFailure::OutOfBounds, widget.name, layout::describeWidget(widget)
                    + " laid out would be " + std::to_string(size.width()) + "x" + std::to_string(size.height())
                    + " px, past the bound of " + std::to_string(most) + " px"};
    }
    return std::nullopt;
}

Control* QtControlBuilder::control(std::size_t index) const
{
    // Null for an index out of range as well as for a Structure widget.
    return index < controls_.size() ? controls_[index] : nullptr;
}

void QtControlBuilder::connectAction(std::size_t index, ActionTarget& target, const std::string& selector)
{
    // Needs an index that has an adapter: at throws when it is out of range, but the entry of a
    // Structure widget is null.
    controls_.at(index)->setAction(ActionBinding(target, selector));
}

void QtControlBuilder::connectDelegate(std::size_t index, TextFieldDelegate* delegate)
{
    // Throws std::bad_cast when the adapter is not a text control. A text control with no line
    // edit gets no field editor.
    auto& textControl = dynamic_cast<QtTextControl&>(*controls_.at(index));
    // Without a delegate the field is a plain line edit.
    if (delegate && textControl.lineEdit())
        fieldEditors_.push_back(std::make_unique<QtFieldEditor>(textControl, *textControl.lineEdit(), *delegate));
}

std::unique_ptr<QtLoadedNib> QtControlBuilder::take()
{
    // These plain pointers must not outlast the builder's hold on the adapters; once they are
    // cleared, control returns null for any index.
    controls_.clear();
    return std::make_unique<QtLoadedNib>(root_.release(), std::move(windows_), std::move(owned_),
        std::move(fieldEditors_));
}

} // namespace tintaro::platform::qt
