#include "platform/qt/QtButton.h"

#include "platform/qt/ShownText.h"

namespace tintaro::platform::qt {

namespace {

/// A button's text as the user reads it: "&Get" is "Get", "A && B" is "A & B".
QString withoutMnemonics(const QString& text)
{
    QString plain;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('&') && ++at == text.size())
            break;
        plain.append(text.at(at));
    }
    return plain;
}

} // namespace

QtButton::QtButton(QAbstractButton* button)
    : QtControl(button), button_(button), enabled_(!button->testAttribute(Qt::WA_ForceDisabled)),
      title_(withoutMnemonics(button->text()).toStdString())
{
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (enabled_)
            sendAction();
    });
}

void QtButton::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (button_)
        button_->setEnabled(enabled);
}

void QtButton::setTransparent(bool transparent)
{
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    if (button_)
        button_->setVisible(!transparent);
}

void QtButton::setTitle(std::string_view title)
{
    title_ = std::string(title);
    if (!button_)
        return;
    // A title is shown on one line and never wider than a few words, so
    // that no title can widen the page; an ampersand is not a mnemonic.
    const QFontMetrics metrics = button_->fontMetrics();
    QString text = oneLineElided(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), metrics,
        metrics.averageCharWidth() * maxShownTitleCharacters);
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    button_->setText(text);
}

} // namespace tintaro::platform::qt
