#include "apps/panel/NameListChoice.h"

#include <system_error>

namespace tintaro::panel {

NameListInEffect nameListInEffect(const QString& chosen, const apps::NameListIndex* index)
{
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    if (chosen.isEmpty() || chosen == shipped)
        return {shipped, std::nullopt, QString()};
    const QString fallBack
        = QStringLiteral("The name list \u201c%1\u201d is not installed: Tintaro names from its own table.").arg(chosen);
    const apps::NameList* list = index ? index->find(chosen.toStdString()) : nullptr;
    if (!list)
        return {shipped, std::nullopt, fallBack};
    std::filesystem::path file = index->pathOf(*list);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {shipped, std::nullopt, fallBack};
    return {chosen, std::move(file), QString()};
}

std::vector<platform::ResourceAnswer> colourTableAnswers(
    const std::filesystem::path& tintaroBundle, const NameListInEffect& inEffect)
{
    if (!inEffect.file)
        return {};
    std::error_code error;
    std::filesystem::path bundle = std::filesystem::absolute(tintaroBundle, error).lexically_normal();
    if (error)
        bundle = tintaroBundle.lexically_normal();
    // "X.colorPicker/" and "X.colorPicker" are one bundle, as Bundle::atPath has it.
    if (!bundle.has_filename() && bundle.has_parent_path())
        bundle = bundle.parent_path();
    return {{std::move(bundle), "colors", "plist", *inEffect.file}};
}

} // namespace tintaro::panel
