#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tintaro::panel {

/// "vivid purplish red · red family": the panel's colour in plain words
/// and its hue family (naming/describe/), for anyone whose eyes do not
/// tell them the hue that a table's name leaves unsaid.
QString descriptionText(const QColor& colour);

/// "vivid purplish red, red family": the same words as a reader says
/// them, with a comma where the row shows a dot that some readers name.
QString spokenDescription(const QColor& colour);

/// The description of the panel's colour under the pages, as selectable
/// text; worked out when the colour changes, never when painting. A
/// reader finds it as a label described "Colour description" whose name
/// is the description in spoken form.
class DescriptionRow final : public QWidget {
public:
    explicit DescriptionRow(QWidget* parent);

    void showColour(const QColor& colour);
    QString text() const;

private:
    std::optional<QRgb> shown_;
    QLabel* description_;
};

} // namespace tintaro::panel
