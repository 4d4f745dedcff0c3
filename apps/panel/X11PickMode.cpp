#include "apps/panel/X11PickMode.h"

#include "apps/panel/PickMagnifier.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace tintaro::panel {

namespace {

/// The picture of one screen, taken as the pick begins.
struct ScreenPicture {
    QRect geometry;  // logical, in the virtual desktop
    QImage image;    // device pixels
    qreal ratio = 1.0;
};

/// The full-screen window of a pick: the screens' pictures, the magnifier.
class PickOverlay final : public QWidget {
public:
    PickOverlay(std::vector<ScreenPicture> pictures, ScreenColourPicker::Done done)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::X11BypassWindowManagerHint | Qt::Tool),
          pictures_(std::move(pictures)),
          done_(std::move(done))
    {
        setObjectName(QStringLiteral("pickMode"));
        setAccessibleName(QStringLiteral("Pick a colour from the screen"));
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        QRect everything;
        for (const ScreenPicture& picture : pictures_)
            everything |= picture.geometry;
        setGeometry(everything);
        cursor_ = QCursor::pos();
        setProperty(X11PickMode::cursorProperty, cursor_);
        grabRetry_.setInterval(50);
        QObject::connect(&grabRetry_, &QTimer::timeout, this, [this] { tryToGrab(); });
    }

    void begin()
    {
        show();
        raise();
        activateWindow();
        grabRetry_.start();
        tryToGrab();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const ScreenPicture& picture : pictures_)
            painter.drawImage(QRect(picture.geometry.topLeft() - geometry().topLeft(), picture.geometry.size()),
                picture.image);
        const auto [image, pixel] = pixelAt(cursor_);
        const QColor under = image && image->valid(pixel) ? image->pixelColor(pixel) : QColor();
        const QRect bounds = screenRectAt(cursor_).translated(-geometry().topLeft());
        PickMagnifier::paint(painter, PickMagnifier::placeFor(cursor_ - geometry().topLeft(), bounds),
            image ? *image : QImage(), pixel, under.isValid() ? under : palette().color(QPalette::Window), palette());
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Closed by other means than a pick or Escape.
        finish(PickOutcome::cancelled());
        QWidget::closeEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        // Each warp of ours comes back as a motion event, and keys pressed in
        // quick succession have moved the cursor on by then: an echo is the
        // end of a warp already followed, not a move back.
        const auto echo = std::find(warpsUnderWay_.begin(), warpsUnderWay_.end(), at);
        if (echo != warpsUnderWay_.end()) {
            warpsUnderWay_.erase(warpsUnderWay_.begin(), echo + 1);
            return;
        }
        warpsUnderWay_.clear();
        follow(at);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pickAt(event->globalPosition().toPoint());
        else
            finish(PickOutcome::cancelled());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
        switch (event->key()) {
        case Qt::Key_Escape:
            finish(PickOutcome::cancelled());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            pickAt(cursor_);
            return;
        case Qt::Key_Left:
            moveCursor({-step, 0});
            return;
        case Qt::Key_Right:
            moveCursor({step, 0});
            return;
        case Qt::Key_Up:
            moveCursor({0, -step});
            return;
        case Qt::Key_Down:
            moveCursor({0, step});
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    /// The pointer and keyboard grabs need the window on the screen, which
    /// X11 maps a little after show(): try until they hold.
    void tryToGrab()
    {
        QWindow* window = windowHandle();
        if (!window || !isVisible())
            return;
        pointerGrabbed_ = pointerGrabbed_ || window->setMouseGrabEnabled(true);
        keyboardGrabbed_ = keyboardGrabbed_ || window->setKeyboardGrabEnabled(true);
        if (pointerGrabbed_ && keyboardGrabbed_) {
            grabRetry_.stop();
            setProperty(X11PickMode::inputHeldProperty, true);
            return;
        }
        // Five seconds: a busy machine can take that long to map a window.
        if (++grabAttempts_ > 100)
            finish(PickOutcome::failed(QStringLiteral("the pointer or the keyboard cannot be grabbed")));
    }

    void follow(QPoint global)
    {
        if (global == cursor_)
            return;
        cursor_ = global;
        setProperty(X11PickMode::cursorProperty, cursor_);
        update();
    }

    void moveCursor(QPoint by)
    {
        const QPoint to = cursor_ + by;
        if (!geometry().contains(to))
            return;
        // A warp that never echoes (one the server clamped) must not keep
        // the list growing while the keys are held.
        if (warpsUnderWay_.size() == maxWarpsUnderWay)
            warpsUnderWay_.pop_front();
        warpsUnderWay_.push_back(to);
        QCursor::setPos(to);
        follow(to);
    }

    void pickAt(QPoint global)
    {
        const auto [image, pixel] = pixelAt(global);
        if (!image || !image->valid(pixel)) {
            finish(PickOutcome::failed(QStringLiteral("there is no screen under the pointer")));
            return;
        }
        const QColor colour = image->pixelColor(pixel);
        finish(PickOutcome::picked(QColor(colour.red(), colour.green(), colour.blue())));
    }

    /// The picture and device pixel under a point of the virtual desktop.
    std::pair<const QImage*, QPoint> pixelAt(QPoint global) const
    {
        for (const ScreenPicture& picture : pictures_) {
            if (picture.geometry.contains(global)) {
                const QPointF inside = QPointF(global - picture.geometry.topLeft()) * picture.ratio;
                return {&picture.image, inside.toPoint()};
            }
        }
        return {nullptr, {}};
    }

    QRect screenRectAt(QPoint global) const
    {
        for (const ScreenPicture& picture : pictures_)
            if (picture.geometry.contains(global))
                return picture.geometry;
        return geometry();
    }

    void finish(const PickOutcome& outcome)
    {
        if (!done_)
            return;
        grabRetry_.stop();
        if (QWindow* window = windowHandle()) {
            window->setMouseGrabEnabled(false);
            window->setKeyboardGrabEnabled(false);
        }
        hide();
        ScreenColourPicker::Done done = std::move(done_);
        done_ = nullptr;
        // Gone once the event under way has been handled.
        deleteLater();
        done(outcome);
    }

    std::vector<ScreenPicture> pictures_;
    ScreenColourPicker::Done done_;
    QPoint cursor_;
    static constexpr std::size_t maxWarpsUnderWay = 64;
    std::deque<QPoint> warpsUnderWay_;
    QTimer grabRetry_;
    int grabAttempts_ = 0;
    bool pointerGrabbed_ = false;
    bool keyboardGrabbed_ = false;
};

} // namespace

X11PickMode::X11PickMode() = default;

X11PickMode::~X11PickMode()
{
    delete overlay_.data();
}

bool X11PickMode::isAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen();
}

void X11PickMode::pick(Done done)
{
    if (isPicking()) {
        done(PickOutcome::failed(QStringLiteral("a pick is already under way")));
        return;
    }
    std::vector<ScreenPicture> pictures;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull())
            continue;
        const QRect geometry = screen->geometry();
        if (geometry.isEmpty())
            continue;
        QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(1.0);
        // The picture has the screen's device pixels, more than its logical ones when it is scaled.
        const qreal ratio = qreal(image.width()) / geometry.width();
        pictures.push_back({geometry, std::move(image), ratio});
    }
    if (pictures.empty()) {
        done(PickOutcome::failed(QStringLiteral("the screen cannot be read")));
        return;
    }
    auto* overlay = new PickOverlay(std::move(pictures), std::move(done));
    overlay_ = overlay;
    overlay->begin();
}

} // namespace tintaro::panel
