#include "apps/panel/X11PickMode.h"

#include "apps/panel/PickMagnifier.h"
#include "apps/panel/ScreenPatch.h"
#include "apps/panel/X11InputGrab.h"
#include "apps/panel/X11Pointer.h"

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
#include <optional>

namespace tintaro::panel {

namespace {

/// How long a window of another program may take to draw itself again where
/// the magnifier uncovered it; until then the screen there may still show
/// the magnifier.
constexpr int redrawMs = 100;

/// The pick window: the magnifier, beside the pointer, following it. It
/// holds the pointer and the keyboard from the moment the pick begins, and
/// reads the screen only around the pointer, when it draws or picks. It
/// follows, moves and picks the pointer in device pixels, whatever the
/// scale factor: every pixel can be picked, and an arrow key moves by one.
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
        grabRetry_.setInterval(50);
        QObject::connect(&grabRetry_, &QTimer::timeout, this, [this] { tryToGrab(); });
        // What lies under the pointer may change without it moving.
        refresh_.setInterval(redrawMs);
        QObject::connect(&refresh_, &QTimer::timeout, this, [this] { update(); });
    }

    void begin()
    {
        winId();
        pointer_.emplace(*windowHandle(),
            X11Pointer::Handlers{[this](QPoint pixel) { pointerMoved(pixel); },
                [this](QPoint pixel, X11Pointer::Press press) { pressed(pixel, press); }});
        cursor_ = pointer_->position().value_or(ScreenPatch::pixelAt(*screen(), QPointF(QCursor::pos())));
        setProperty(X11PickMode::cursorProperty, cursor_);
        moveBeside(cursor_);
        // Held before the window shows, so that nothing done meanwhile is lost.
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

    // The pointer's motion and presses come from the X server itself, in
    // device pixels (X11Pointer); those that do not, from their logical points.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        pointerMoved(ScreenPatch::pixelAt(*screen(), event->globalPosition()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressed(ScreenPatch::pixelAt(*screen(), event->globalPosition()),
            event->button() == Qt::LeftButton ? X11Pointer::Press::Pick : X11Pointer::Press::Cancel);
    }

    void pointerMoved(QPoint at)
    {
        if (picked_)
            return;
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

    void pressed(QPoint at, X11Pointer::Press press)
    {
        if (picked_)
            return;
        if (press == X11Pointer::Press::Pick)
            pickAt(at);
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

    /// The logical rectangle of the screen under the logical point `global`.
    QRect screenRectAt(QPoint global) const
    {
        for (const QScreen* each : screen()->virtualSiblings())
            if (each->geometry().contains(global))
                return each->geometry();
        return {};
    }

    /// Puts the magnifier beside device pixel `pixel`, clear of the pixels it shows.
    void moveBeside(QPoint pixel)
    {
        const QPoint global = ScreenPatch::pointAt(*screen(), pixel);
        QRect bounds = screenRectAt(global);
        if (bounds.isEmpty())
            bounds = screen()->virtualGeometry();
        const QRect place = PickMagnifier::placeFor(global, bounds);
        if (place.topLeft() == pos())
            return;
        if (isVisible()) {
            uncovered_ = ScreenPatch::pixelsCovering(*screen(), geometry());
            sinceMoved_.start();
        }
        move(place.topLeft());
    }

    void follow(QPoint pixel)
    {
        if (pixel == cursor_)
            return;
        cursor_ = pixel;
        setProperty(X11PickMode::cursorProperty, cursor_);
        moveBeside(cursor_);
        update();
    }

    void moveCursor(QPoint by)
    {
        const QPoint to = cursor_ + by;
        if (ScreenPatch::screenPixelsAt(*screen(), to).isEmpty())
            return;
        // A warp that never echoes (one the server clamped) must not keep
        // the list growing while the keys are held.
        if (warpsUnderWay_.size() == maxWarpsUnderWay)
            warpsUnderWay_.pop_front();
        warpsUnderWay_.push_back(to);
        pointer_->warpTo(to);
        follow(to);
    }

    /// Picks device pixel `pixel`, as soon as the screen there shows what
    /// lies under the magnifier rather than the magnifier itself.
    void pickAt(QPoint pixel)
    {
        picked_ = true;
        grabRetry_.stop();
        refresh_.stop();
        if (ScreenPatch::pixelsCovering(*screen(), geometry()).contains(pixel))
            moveBeside(pixel);  // the early click of a pick that began elsewhere
        const bool justUncovered = sinceMoved_.isValid() && uncovered_.contains(pixel)
            && !sinceMoved_.hasExpired(redrawMs);
        if (!justUncovered) {
            readPixelAt(pixel);
            return;
        }
        QTimer::singleShot(redrawMs - int(sinceMoved_.elapsed()), this, [this, pixel] { readPixelAt(pixel); });
    }

    void readPixelAt(QPoint pixel)
    {
        const ScreenPatch patch = ScreenPatch::around(*screen(), pixel, 0);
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
    std::optional<X11Pointer> pointer_;
    QPoint cursor_;  // the device pixel it would pick
    static constexpr std::size_t maxWarpsUnderWay = 64;
    std::deque<QPoint> warpsUnderWay_;
    QTimer grabRetry_;
    QTimer refresh_;
    int grabAttempts_ = 0;
    // The device pixels the magnifier covered before its last move, and since when it does not.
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
