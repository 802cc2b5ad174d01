// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ScreenFit.h"

#include "ui/main/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace ScreenFit {
namespace {

// Fits a top-level window to its screen through one keeper object per window, which is a child of
// the window and filters its events. Until the designed client size exceeds the room on the
// screen, the window itself is the client; then the controls move once into a fixed-size widget
// inside a scroll area, and m_Client and m_Area stay set from there on. The free functions below
// look the keeper up by object name and fall back to the plain window when there is none.
class TKeeper : public QObject
{
public:
    explicit TKeeper(QWidget *window) : QObject(window), m_Window(window)
    {
        setObjectName(QStringLiteral("ScreenFitKeeper"));
    }

    // m_Client is null until Wrap(), so the window's own size is the designed size up to then;
    // afterwards the window may be smaller than the client.
    QSize Client() const { return m_Client ? m_Client->size() : m_Window->size(); }
    QWidget *ClientWidget() const { return m_Client ? m_Client.data() : m_Window; }

    void SetClient(QSize size, bool fixed)
    {
        // Once wrapped, the size belongs to the client and the window is derived from it; `fixed`
        // no longer matters, as FitWindow() fixes the window's size in either case.
        if (m_Client) {
            m_Client->setFixedSize(size);
            FitWindow();
        } else if (fixed) {
            m_Window->setFixedSize(size);
        } else {
            m_Window->resize(size);
        }
        // A hidden window is left as it is here: its Show event runs Fit().
        if (m_Window->isVisible())
            Fit();
    }

    void Fit()
    {
        // Empty when there is no screen at all; the window then keeps its size and place.
        const QRect available = Available();
        if (available.isEmpty())
            return;
        // What the client may take once the frame is paid for: 1280 x 680 available with a frame
        // of 16 x 39 leaves 1264 x 641, so a client of 358 x 700 gets wrapped for its height
        // alone.
        const QSize room = available.size() - FrameExtra();
        const QSize client = Client();
        if (!m_Client && (client.width() > room.width() || client.height() > room.height()))
            Wrap();
        if (m_Client)
            FitWindow();
        MoveInside(available);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_Window) {
            if (event->type() == QEvent::Show)
                Fit();
            else if (event->type() == QEvent::Resize && m_Area)
                m_Area->setGeometry(m_Window->rect());
        }
        // The event is only observed; the window still handles it itself, after this filter.
        return false;
    }

private:
    QRect Available() const
    {
        QScreen *screen = m_Window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    // The frame and title bar the window manager adds; the designed one
    // until the window has a frame of its own.
    QSize FrameExtra() const
    {
        const QSize known = m_Window->frameGeometry().size() - m_Window->size();
        if (m_Window->isVisible() && known.width() > 0 && known.height() > 0)
            return known;
        return QSize(WindowFrame::kWidth, WindowFrame::kHeight);
    }

    // The window's controls move into a client of the designed size inside
    // a scroll area that fills the window.
    void Wrap()
    {
        // Read before FitWindow() shrinks the window: this is the designed size the client keeps.
        const QSize client = m_Window->size();
        auto *area = new QScrollArea(m_Window);
        area->setObjectName(QStringLiteral("ScreenFitArea"));
        area->setFrameShape(QFrame::NoFrame);
        // Tab passes through it to the controls; it scrolls to the one
        // that takes the focus.
        area->setFocusPolicy(Qt::NoFocus);
        auto *inner = new QWidget;
        inner->setObjectName(QStringLiteral("ScreenFitClient"));
        for (QObject *child : m_Window->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // Dialogs owned by the window are windows themselves and stay its children, as does
            // the keeper, which is no widget.
            if (!widget || widget == area || widget->isWindow())
                continue;
            // setParent() hides a widget and moves it to the origin, so its place and its own
            // hidden flag are saved before and restored after.
            const QRect place = widget->geometry();
            const bool hidden = widget->isHidden();
            widget->setParent(inner);
            widget->setGeometry(place);
            widget->setHidden(hidden);
        }
        inner->setFixedSize(client);
        // The scroll area takes ownership of inner here.
        area->setWidget(inner);
        area->setWidgetResizable(false);
        m_Client = inner;
        m_Area = area;
        // Lifts the limits an earlier setFixedSize() left on the window.
        m_Window->setMinimumSize(0, 0);
        m_Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A child added to a window already visible stays hidden until it is shown explicitly.
        area->show();
    }

    // As large as the client with its scroll bars, no larger than the screen.
    void FitWindow()
    {
        const QSize room = Available().size() - FrameExtra();
        QSize size = m_Client->size();
        const int bar = m_Area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (size.height() > room.height())
            size.rwidth() += bar;
        // Tests the width already enlarged by the vertical bar. With a room of 1000 x 800 and bars
        // of 16, a client of 990 x 900 becomes 1006 wide, so it needs the horizontal bar too and
        // ends at 1000 x 800; one of 358 x 900 ends at 374 x 800.
        if (size.width() > room.width())
            size.rheight() += bar;
        size = size.boundedTo(room);
        m_Window->setFixedSize(size);
        m_Area->setGeometry(m_Window->rect());
    }

    void MoveInside(const QRect &available)
    {
        const QSize extra = FrameExtra();
        QRect frame(m_Window->pos(), m_Window->size() + extra);
        // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a frame
        // 400 wide may start at 1520 at most.
        frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
        frame.moveTop(qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height()));
        if (frame.topLeft() != m_Window->pos())
            m_Window->move(frame.topLeft());
    }

    QWidget *m_Window;
    QPointer<QWidget> m_Client;
    QPointer<QScrollArea> m_Area;
};

TKeeper *KeeperOf(const QWidget *window)
{
    // TKeeper has no Q_OBJECT, so the type does not tell it from other QObjects: the object name
    // does, and no other direct child may use it.
    return window ? window->findChild<TKeeper *>(QStringLiteral("ScreenFitKeeper"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void Attach(QWidget *window)
{
    if (KeeperOf(window))
        return;
    window->installEventFilter(new TKeeper(window));
}

void SetClientSize(QWidget *window, QSize size, bool fixed)
{
    if (TKeeper *keeper = KeeperOf(window)) {
        keeper->SetClient(size, fixed);
        return;
    }
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
}

QSize ClientSize(const QWidget *window)
{
    const TKeeper *keeper = KeeperOf(window);
    return keeper ? keeper->Client() : window->size();
}

QWidget *ClientWidget(QWidget *window)
{
    TKeeper *keeper = KeeperOf(window);
    return keeper ? keeper->ClientWidget() : window;
}

void Fit(QWidget *window)
{
    if (TKeeper *keeper = KeeperOf(window))
        keeper->Fit();
}

} // namespace ScreenFit
