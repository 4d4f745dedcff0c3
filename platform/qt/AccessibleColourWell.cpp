#include "platform/qt/AccessibleColourWell.h"

#include "platform/qt/ColorWell.h"

#include <QAccessibleWidget>

namespace tintaro::platform::qt {

namespace {

class AccessibleColourWell final : public QAccessibleWidget {
public:
    explicit AccessibleColourWell(ColorWell* well) : QAccessibleWidget(well, QAccessible::Graphic) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* well = static_cast<const ColorWell*>(widget());
        if (kind == QAccessible::Name)
            return well->spokenColour();
        if (kind == QAccessible::Description)
            return well->accessibleDescription().isEmpty() ? well->accessibleName() : well->accessibleDescription();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* colourWellInterface(const QString&, QObject* object)
{
    // Qt asks once for each class up the object's chain; a well answers at
    // the first, and anything else is left to the next factory.
    auto* well = dynamic_cast<ColorWell*>(object);
    if (!well || !well->speaksColour())
        return nullptr;
    return new AccessibleColourWell(well);
}

} // namespace

void installColourWellAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&colourWellInterface);
        return true;
    }();
    (void)installed;
}

} // namespace tintaro::platform::qt
