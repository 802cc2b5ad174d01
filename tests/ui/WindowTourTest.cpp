// SPDX-License-Identifier: Apache-2.0
// Every window of the program, offscreen, in each of its four languages:
// each control that takes the keyboard has a name a screen reader can read
// and is reached with the keyboard alone; every window lies on its screen
// (also at the scale factors the extra test runs use) and draws its item
// glyphs at the screen's pixel ratio. With SCREENSHOT_DIR set, the same
// tour saves a picture of every window (scripts/screenshots).

#include "WindowTour.h"

#include "platform/widgets/QtWidgetsCompat.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/LinkLabel.h"
#include "ui/main/MainView2.h"
#include "ui/main/ScreenFit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

const QStringList kLocales = {QStringLiteral("zh_CN.UTF-8"), QStringLiteral("zh_TW.UTF-8"),
                              QStringLiteral("en_US.UTF-8"), QStringLiteral("ja_JP.UTF-8")};

// The widget that stands for `widget` in the tab chain and for a screen
// reader: an editor inside a spin box or combo box is its owner's.
const QWidget *Owner(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && parent->focusProxy() == widget ? parent : widget;
}

// Controls of the window a keyboard user works with.
QList<QWidget *> Controls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled()
            || !(widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QScrollBar *>(widget))
            continue;
        if (widget->focusProxy())
            continue;   // its proxy is the control
        controls.append(widget);
    }
    return controls;
}

QString AccessibleName(const QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(Owner(widget)));
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

QString Describe(const QWidget *widget)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       widget->objectName());
}

// Radio buttons of one exclusive group count as one control: Tab enters
// the group, the arrow keys move inside it.
bool ReachedWithGroup(const QWidget *control, const QSet<const QWidget *> &reached)
{
    if (reached.contains(control))
        return true;
    const auto *radio = qobject_cast<const QRadioButton *>(control);
    if (!radio || !radio->autoExclusive())
        return false;
    for (const QRadioButton *other : radio->parentWidget()->findChildren<QRadioButton *>())
        if (reached.contains(other))
            return true;
    return false;
}

// The focus chain from the window's first control round to it again, by
// Tab alone.
QSet<const QWidget *> TabAround(QWidget *window)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 1000);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window) {
        for (QWidget *next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
            if (next->isVisibleTo(window) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    QSet<const QWidget *> reached;
    const QWidget *first = QApplication::focusWidget();
    for (int step = 0; step < 300 && QApplication::focusWidget(); ++step) {
        QWidget *focus = QApplication::focusWidget();
        reached.insert(focus);
        reached.insert(Owner(focus));
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    return reached;
}

QString Names(const QSet<const QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget->objectName());
    names.sort();
    return names.join(QLatin1Char(' '));
}

// A wrapping text shown in a window needs no more lines than its label has
// room for: a note that runs under the next control is cut off for the user.
void ExpectWrappedTextsFit(const QWidget *window, const QString &where)
{
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || !label->wordWrap() || label->text().trimmed().isEmpty())
            continue;
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << qPrintable(where + QLatin1Char(' ') + label->objectName() + ": " + label->text());
    }
}

class WindowTourTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeStringsOnce(); }
    void TearDown() override { UseLanguage(QStringLiteral("en_US.UTF-8")); }
};

// Every window in every language: each control named and reached by Tab,
// every wrapped text whole.
TEST_F(WindowTourTest, EveryControlHasANameAndIsReachedByKeyboardInEveryLanguage)
{
    for (const QString &locale : kLocales) {
        UseLanguage(locale);
        TWindowTour tour;
        for (const QString &name : tour.Names()) {
            QWidget *window = tour.Open(name);
            ASSERT_TRUE(window) << qPrintable(tour.Error());
            ExpectWrappedTextsFit(window, locale + QLatin1Char(' ') + name);
            const QList<QWidget *> controls = Controls(window);
            if (name != QLatin1String("waiting"))   // it shows, takes nothing
                EXPECT_FALSE(controls.isEmpty()) << qPrintable(name);
            const QSet<const QWidget *> reached = TabAround(window);
            for (const QWidget *control : controls) {
                const QString where = locale + QLatin1Char(' ') + name + QLatin1Char(' ') + Describe(control);
                EXPECT_FALSE(AccessibleName(control).isEmpty()) << qPrintable(where);
                EXPECT_TRUE(ReachedWithGroup(control, reached)) << "not reached by Tab: " << qPrintable(where)
                                                                << " (reached: " << qPrintable(Names(reached)) << ")";
            }
        }
    }
}

// Enter clicks the focused button; in the main view (a plain window) too.
TEST_F(WindowTourTest, EnterClicksTheFocusedButton)
{
    TWindowTour tour;
    QWidget *window = tour.Open(QStringLiteral("main-view"));
    ASSERT_TRUE(window) << qPrintable(tour.Error());
    auto *view = static_cast<TfrmMainView2 *>(window);
    QApplication::setActiveWindow(view);
    view->btnAbout->setFocus();
    bool clicked = false;
    QObject::disconnect(view->btnAbout, nullptr, nullptr, nullptr);
    QObject::connect(view->btnAbout, &QPushButton::clicked, [&] { clicked = true; });
    QTest::keyClick(view->btnAbout, Qt::Key_Return);
    EXPECT_TRUE(clicked);
}

// A web link is reached by Tab, opens with Enter and lets Tab go on.
TEST_F(WindowTourTest, LinkOpensWithEnterAndTabGoesOn)
{
    TLinkLabel link(QStringLiteral("https://example.com"), nullptr);
    auto *after = new QPushButton(QStringLiteral("after"), &link);
    link.show();
    QApplication::setActiveWindow(&link);
    link.setFocus(Qt::TabFocusReason);
    int opened = 0;
    QObject::connect(&link, &TLinkLabel::clicked, [&] { ++opened; });
    QTest::keyClick(&link, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(link.text(), QStringLiteral("https://example.com"));
    QTest::keyClick(&link, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// The arrow keys move among the item buttons as they are drawn.
TEST_F(WindowTourTest, ArrowKeysMoveAmongTheItemButtons)
{
    TWindowTour tour;
    auto *view = static_cast<TfrmMainView2 *>(tour.Open(QStringLiteral("main-view")));
    ASSERT_TRUE(view) << qPrintable(tour.Error());
    QApplication::setActiveWindow(view);
    QPushButton *first = view->SlotButton(1);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), view->SlotButton(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), view->SlotButton(4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), view->SlotButton(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Each text button of a window has its own mnemonic, in every language.
TEST_F(WindowTourTest, TextButtonsHaveDistinctMnemonics)
{
    for (const QString &locale : kLocales) {
        UseLanguage(locale);
        TWindowTour tour;
        for (const QString &name : tour.Names()) {
            QWidget *window = tour.Open(name);
            ASSERT_TRUE(window) << qPrintable(tour.Error());
            QSet<QChar> used;
            for (const QPushButton *button : window->findChildren<QPushButton *>()) {
                const QString text = button->text();
                if (text.isEmpty())
                    continue;
                const int at = text.indexOf(QLatin1Char('&'));
                const QString where = locale + QLatin1Char(' ') + name + QLatin1Char(' ') + Describe(button);
                // An underlined letter, or (where "(X)" would not fit the
                // designed button) the same letter as an Alt shortcut.
                QChar letter;
                if (at >= 0 && at + 1 < text.size())
                    letter = text.at(at + 1).toLower();
                else if (button->shortcut().count() == 1
                         && QtCompat::ModifiersOf(button->shortcut(), 0) == Qt::AltModifier)
                    letter = QChar(QtCompat::KeyOf(button->shortcut(), 0)).toLower();
                ASSERT_FALSE(letter.isNull()) << qPrintable(where + QStringLiteral(": ") + text);
                EXPECT_FALSE(used.contains(letter)) << qPrintable(where + QStringLiteral(": ") + text);
                used.insert(letter);
            }
        }
    }
}

// Every window lies inside its screen's available area; a window larger
// than the screen scrolls. Item glyphs are drawn for the screen's ratio.
TEST_F(WindowTourTest, WindowsStayOnTheirScreenAndDrawForItsPixelRatio)
{
    TWindowTour tour;
    for (const QString &name : tour.Names()) {
        QWidget *window = tour.Open(name);
        ASSERT_TRUE(window) << qPrintable(tour.Error());
        const QRect available = window->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(window->frameGeometry()))
            << qPrintable(name) << " at " << window->frameGeometry().x() << ',' << window->frameGeometry().y()
            << ' ' << window->frameGeometry().width() << 'x' << window->frameGeometry().height()
            << " on a screen of " << available.width() << 'x' << available.height();
        const QSize client = ScreenFit::ClientSize(window);
        if (client.height() > available.height() || client.width() > available.width())
            EXPECT_NE(ScreenFit::ClientWidget(window), window) << qPrintable(name) << " does not scroll";
        if (auto *view = qobject_cast<TfrmMainView2 *>(window)) {
            const qreal ratio = view->devicePixelRatioF();
            const QPushButton *button = view->SlotButton(1);
            const QPixmap glyph = QtCompat::IconPixmap(button->icon(), button->iconSize(), ratio);
            EXPECT_EQ(glyph.devicePixelRatio(), ratio) << qPrintable(name);
            EXPECT_EQ(glyph.size(), button->iconSize() * ratio) << qPrintable(name);
        }
    }
}

// A dark palette as a dark desktop theme gives it.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), button(60, 60, 64);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(100, 180, 255));
    palette.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return palette;
}

// Pictures of every window for scripts/screenshots: SCREENSHOT_DIR (the
// folder), SCREENSHOT_LOCALE (the language), SCREENSHOT_THEME=dark.
TEST_F(WindowTourTest, ScreenshotsOfEveryWindow)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    UseLanguage(qEnvironmentVariable("SCREENSHOT_LOCALE", QStringLiteral("en_US.UTF-8")));
    if (qEnvironmentVariable("SCREENSHOT_THEME") == QLatin1String("dark")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
    }
    DesktopLook::InstallApplicationLook();
    ASSERT_TRUE(QDir().mkpath(folder));
    TWindowTour tour;
    for (const QString &name : tour.Names()) {
        QWidget *window = tour.Open(name);
        ASSERT_TRUE(window) << qPrintable(tour.Error());
        QTest::qWait(300);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(path)) << qPrintable(path);
    }
}

} // namespace
