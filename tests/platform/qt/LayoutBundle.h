#pragma once

#include "platform/Bundle.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tintaro::qttest {

/// A bundle in a temporary folder whose only resource is a layout,
/// Contents/Resources/colorView.ui, with the given text (none when null).
class LayoutBundle {
public:
    explicit LayoutBundle(const std::string* layout);
    /// The page layout the picker ships, resources/colorView.ui.
    static std::string shippedLayout();

    const platform::Bundle& bundle() const { return *bundle_; }

private:
    QTemporaryDir folder_;
    std::shared_ptr<const platform::Bundle> bundle_;
};

} // namespace tintaro::qttest
