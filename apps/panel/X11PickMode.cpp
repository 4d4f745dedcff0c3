#include "apps/panel/X11PickMode.h"

#include "apps/panel/PickMagnifier.h"
#include "apps/panel/ScreenPatch.h"
#include "apps/panel/X11InputGrab.h"

#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <deque>

namespace tintaro::panel {

namespace {

/// How long a window of another program may take to draw itself again where
/// the magnifier uncovered it; until then the screen there may still show
/// the magnifier.
constexpr int redrawMs = 100;

/// The pick window: the magnifier, beside the pointer, following it. It
/// holds the pointer and the keyboard from the moment the pick begins, and
/// reads the screen only around the pointer, when it draws or picks.
class PickWindow final : public QWidget {
public:
    explicit PickWindow(ScreenColourPicker::Done done)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::X11BypassWindowManagerHint | Qt::Tool),
          done_(std::move(done))
    {
        setObjectName(QStringLiteral("pickMode"));
        setAccessibleName(QStringLiteral("Pick a colour from the screen"));
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setFixedSize(PickMagnifier::size());
        cursor_ = QCursor::pos();
        setProperty(X11PickMode::cursorProperty, cursor_);
        moveBeside(cursor_);
        grabRetry_.setInterval(50);
        QObject::connect(&grabRetry_, &QTimer::timeout, this, [this] { tryToGrab(); });
        // What lies under the pointer may change without it moving.
        refresh_.setInterval(redrawMs);
        QObject::connect(&refresh_, &QTimer::timeout, this, [this] { update(); });
    }

    void begin()
    {
        // Held before the window shows, so that nothing done meanwhile is lost.
        winId();
        grab_.holdQueued(*windowHandle());
        // Taken over as soon as the window is on the screen: until then the
        // server holds back the pointer's and the keyboard's events.
        windowHandle()->installEventFilter(this);
        show();
        raise();
        activateWindow();
        grabRetry_.start();
        refresh_.start();
        tryToGrab();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == windowHandle() && !grab_.heldForWindow() && done_)
            tryToGrab();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ScreenPatch patch = ScreenPatch::around(*screen(), cursor_, PickMagnifier::cellsAcross / 2);
        const QColor under = patch.valid() ? patch.image.pixelColor(patch.centre) : palette().color(QPalette::Window);
        PickMagnifier::paint(painter, rect(), patch.image, patch.centre, under, palette());
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Closed by other means than a pick or Escape.
        finish(PickOutcome::cancelled());
        QWidget::closeEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (picked_)
            return;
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
        if (picked_)
            return;
        if (event->button() == Qt::LeftButton)
            pickAt(event->globalPosition().toPoint());
        else
            finish(PickOutcome::cancelled());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (picked_)
            return;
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
    /// The grabs move to the window once X11 has it on the screen, a little
    /// after show(): try until they hold.
    void tryToGrab()
    {
        QWindow* window = windowHandle();
        if (!window || !window->isExposed())
            return;
        if (grab_.holdFor(*window)) {
            grabRetry_.stop();
            setProperty(X11PickMode::inputHeldProperty, true);
            return;
        }
        // Five seconds: a busy machine can take that long to map a window.
        if (++grabAttempts_ > 100)
            finish(PickOutcome::failed(QStringLiteral("the pointer or the keyboard cannot be grabbed")));
    }

    /// The screen rectangle under `global`, within the window's desktop.
    QRect screenRectAt(QPoint global) const
    {
        for (const QScreen* each : screen()->virtualSiblings())
            if (each->geometry().contains(global))
                return each->geometry();
        return {};
    }

    /// Puts the magnifier beside `global`, clear of the pixels it shows.
    void moveBeside(QPoint global)
    {
        QRect bounds = screenRectAt(global);
        if (bounds.isEmpty())
            bounds = screen()->virtualGeometry();
        const QRect place = PickMagnifier::placeFor(global, bounds);
        if (place.topLeft() == pos())
            return;
        if (isVisible()) {
            uncovered_ = geometry();
            sinceMoved_.start();
        }
        move(place.topLeft());
    }

    void follow(QPoint global)
    {
        if (global == cursor_)
            return;
        cursor_ = global;
        setProperty(X11PickMode::cursorProperty, cursor_);
        moveBeside(cursor_);
        update();
    }

    void moveCursor(QPoint by)
    {
        const QPoint to = cursor_ + by;
        if (screenRectAt(to).isEmpty())
            return;
        // A warp that never echoes (one the server clamped) must not keep
        // the list growing while the keys are held.
        if (warpsUnderWay_.size() == maxWarpsUnderWay)
            warpsUnderWay_.pop_front();
        warpsUnderWay_.push_back(to);
        QCursor::setPos(to);
        follow(to);
    }

    /// Picks the pixel under `global`, as soon as the screen there shows
    /// what lies under the magnifier rather than the magnifier itself.
    void pickAt(QPoint global)
    {
        picked_ = true;
        grabRetry_.stop();
        refresh_.stop();
        if (geometry().contains(global))
            moveBeside(global);  // the early click of a pick that began elsewhere
        const bool justUncovered = sinceMoved_.isValid() && uncovered_.contains(global)
            && !sinceMoved_.hasExpired(redrawMs);
        if (!justUncovered) {
            readPixelAt(global);
            return;
        }
        QTimer::singleShot(redrawMs - int(sinceMoved_.elapsed()), this, [this, global] { readPixelAt(global); });
    }

    void readPixelAt(QPoint global)
    {
        const ScreenPatch patch = ScreenPatch::around(*screen(), global, 0);
        if (!patch.valid()) {
            finish(PickOutcome::failed(QStringLiteral("there is no screen under the pointer")));
            return;
        }
        const QColor colour = patch.image.pixelColor(patch.centre);
        finish(PickOutcome::picked(QColor(colour.red(), colour.green(), colour.blue())));
    }

    void finish(const PickOutcome& outcome)
    {
        if (!done_)
            return;
        grabRetry_.stop();
        refresh_.stop();
        grab_.release();
        hide();
        ScreenColourPicker::Done done = std::move(done_);
        done_ = nullptr;
        // Gone once the event under way has been handled.
        deleteLater();
        done(outcome);
    }

    ScreenColourPicker::Done done_;
    X11InputGrab grab_;
    QPoint cursor_;
    static constexpr std::size_t maxWarpsUnderWay = 64;
    std::deque<QPoint> warpsUnderWay_;
    QTimer grabRetry_;
    QTimer refresh_;
    int grabAttempts_ = 0;
    // Where the magnifier was before its last move, and since when it is not.
    QRect uncovered_;
    QElapsedTimer sinceMoved_;
    bool picked_ = false;
};

} // namespace

X11PickMode::X11PickMode() = default;

X11PickMode::~X11PickMode()
{
    delete window_.data();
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
    auto* window = new PickWindow(std::move(done));
    window_ = window;
    window->begin();
}

} // namespace tintaro::panel
