// SPDX-License-Identifier: Apache-2.0
#include "ui/main/DesktopLook.h"

#include "base/GlobalString.h"
#include "platform/widgets/QtWidgetsCompat.h"
#include "ui/main/AccessibleRoles.h"
#include "ui/main/ScreenFit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeySequence>
#include <QStyle>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace DesktopLook {
namespace {

// A focus frame two pixels wide in the highlight colour, drawn where the
// style draws its own (after keyboard navigation only, as the style does).
class TFocusFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // All other primitives go on to the base style unchanged; only the focus rectangle is
        // replaced.
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!(option->state & State_KeyboardFocusChange))
            return;
        // The painter belongs to the caller, which goes on drawing with it, so pen, brush and
        // render hint are put back afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the rectangle is inset by half its width: for an
        // option 75 wide the path runs from 1 to 74 and the line covers 0 to 2 and 73 to 75.
        // Without the inset half the line would fall outside the option's rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 2, 2);
        painter->restore();
    }
};

// Re-prepares the buttons of a window each time it is shown: buttons made
// or retitled after creation get Enter and a mnemonic too.
class TShowFilter : public QObject
{
public:
    // As a child of the window the filter is deleted with it; the object name is how PrepareWindow
    // recognises that one is already there.
    explicit TShowFilter(QWidget *window) : QObject(window) { setObjectName(QString::fromLatin1(kName)); }

    static constexpr const char *kName = "DesktopLookShowFilter";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            Prepare(window);
            // Once more after the window's own show handling, which may
            // set texts and make controls.
            QMetaObject::invokeMethod(this, [window] { Prepare(window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Runs twice for each show, so each step must bear repeating: AssignMnemonics skips buttons it
    // has already served, and NameControls only overwrites names it gave itself.
    static void Prepare(QWidget *window)
    {
        for (QPushButton *button : window->findChildren<QPushButton *>())
            button->setAutoDefault(true);
        AssignMnemonics(window);
        NameControls(window);
    }
};

// Marks a button whose mnemonic is an Alt shortcut (its letter).
constexpr const char *kShortcutLetter = "desktopLookShortcutLetter";

// True when `text` fits on the button with the style's margins.
bool Fits(const QPushButton *button, const QString &text)
{
    // The margin counts on both sides: with a margin of 6, a button 75 wide has room for 63 pixels
    // of text.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().horizontalAdvance(text) + 2 * margin <= button->width();
}

bool IsLatinLetter(QChar c)
{
    // toLatin1() gives 0 for a character outside Latin-1, which rules out kana and kanji although
    // isLetter() is true for them.
    return c.toLatin1() != 0 && c.isLetter();
}

// Position in `text` of the first letter not in `used`, word starts first;
// -1 when there is none.
int FreeLetter(const QString &text, const QSet<QChar> &used)
{
    // The first pass takes only word starts, the second any letter. With "s" used, "Save" yields
    // nothing in the first pass and position 1 ("a") in the second.
    for (bool wordStart : {true, false}) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!IsLatinLetter(c) || used.contains(c.toLower()))
                continue;
            if (!wordStart || i == 0 || !text.at(i - 1).isLetterOrNumber())
                return i;
        }
    }
    return -1;
}

QChar MnemonicOf(const QString &text)
{
    // Stops one short of the end, since a marker needs a character after it. A doubled ampersand
    // is a literal one and is skipped as a pair: "A && &B" gives "b".
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return QChar();
}

} // namespace

QString JapaneseFamily()
{
    // Worked out at the first call and kept for the life of the process; fonts installed later are
    // not noticed.
    static const QString family = [] {
        const QStringList families = QtCompat::FontFamilies(QFontDatabase::Japanese);
        // Faces made for Japanese first; a Chinese face that also lists
        // Japanese would draw kanji in their Chinese forms.
        static const QRegularExpression japanese(QStringLiteral("\\bJP\\b|Japanese|IPA|Takao|VL Gothic|"
                                                                "Gothic|Mincho"),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression chinese(QStringLiteral("\\b(CN|SC|TC|HK|KR)\\b|WenQuanYi|WQY|"
                                                               "AR PL|Hei|Song|Ming"),
                                                QRegularExpression::CaseInsensitiveOption);
        for (const QString &name : families)
            if (japanese.match(name).hasMatch() && !name.contains(QLatin1String("Mono")))
                return name;
        // Second choice: any family not recognised as Chinese or Korean. This pass also admits the
        // monospaced Japanese faces that the first one left out.
        for (const QString &name : families)
            if (!chinese.match(name).hasMatch())
                return name;
        return QString();
    }();
    return family;
}

QFont UiFont(qreal pointSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // The system family stays second in the list, for characters the Japanese face lacks.
    if (g_GlobalString.Language == plJP && !JapaneseFamily().isEmpty())
        font.setFamilies({JapaneseFamily(), font.family()});
    return font;
}

void InstallApplicationLook()
{
    // Without a widgets application there is no style or font to set. The flag below is not
    // touched then, so a later call can still install the look.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AccessibleRoles::Install();
    // The proxy takes ownership of its base style, and setStyle deletes the application's previous
    // one. So the base is a new instance made from the current style's name, not the current style
    // itself.
    QApplication::setStyle(new TFocusFrameStyle(QStyleFactory::create(QtCompat::StyleName(QApplication::style()))));
    if (g_GlobalString.Language == plJP && !JapaneseFamily().isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies({JapaneseFamily(), font.family()});
        QApplication::setFont(font);
    }
}

void PrepareWindow(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(true);
    // Keeps repeated calls from installing a second filter. Only direct children are searched, so
    // the filter of a dialog nested in this window is not taken for its own.
    if (!window->findChild<QObject *>(QString::fromLatin1(TShowFilter::kName), Qt::FindDirectChildrenOnly))
        window->installEventFilter(new TShowFilter(window));
}

void SetUpDialog(QWidget *window, qreal pointSize)
{
    window->setFont(UiFont(pointSize));
    // When called before the controls are made, this finds no buttons yet; the show filter then
    // prepares them when the window appears.
    PrepareWindow(window);
    ScreenFit::Attach(window);
}

QColor FigureColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Link);
}

QColor WarningColour(const QWidget *widget)
{
    // Lightness runs from 0 to 255, so the lower half counts as a dark theme and gets the paler
    // red.
    const bool dark = widget->palette().color(QPalette::Window).lightness() < 128;
    return dark ? QColor(255, 120, 110) : QColor(Qt::red);
}

void AssignMnemonics(QWidget *window)
{
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QSet<QChar> used;
    // All letters in use are collected before any is given out; otherwise an early button could
    // take the letter that a later one already has.
    for (const QPushButton *button : buttons) {
        QChar mnemonic = MnemonicOf(button->text());
        // A shortcut set for lack of room does not show in the text, so its letter is read from
        // the property.
        if (mnemonic.isNull() && button->property(kShortcutLetter).isValid())
            mnemonic = button->property(kShortcutLetter).toChar();
        if (!mnemonic.isNull())
            used.insert(mnemonic);
    }
    for (QPushButton *button : buttons) {
        const QString text = button->text();
        // Any ampersand, a doubled one included, means the text is left as it is. This also keeps
        // a second call from adding another marker.
        if (text.isEmpty() || text.contains(QLatin1Char('&')) || button->property(kShortcutLetter).isValid())
            continue;
        const int inText = FreeLetter(text, used);
        if (inText >= 0) {
            used.insert(text.at(inText).toLower());
            button->setText(text.left(inText) + QLatin1Char('&') + text.mid(inText));
            continue;
        }
        // The object name is used only for texts without Latin letters. A Latin text whose letters
        // are all taken goes without a mnemonic.
        const bool latin = std::any_of(text.begin(), text.end(), IsLatinLetter);
        QString name = button->objectName();
        if (name.startsWith(QLatin1String("btn")))
            name = name.mid(3);
        // For "設定" on "btnSetting" the name becomes "Setting" and the text "設定(&S)". If "s" is
        // taken, the next free letter is "e".
        const int inName = latin ? -1 : FreeLetter(name, used);
        if (inName < 0)
            continue;
        // Upper case for display, and because the Qt::Key values of A to Z are the codes of the
        // capitals; `used` holds lower case.
        const QChar letter = name.at(inName).toUpper();
        used.insert(letter.toLower());
        const QString suffixed = text + QStringLiteral("(&") + letter + QLatin1Char(')');
        // Measured without the ampersand, which takes no width when drawn.
        if (Fits(button, text + QLatin1Char('(') + letter + QLatin1Char(')'))) {
            button->setText(suffixed);
            continue;
        }
        // No room for "(X)" in the designed button: Alt+X works the same,
        // told in the tooltip and to screen readers.
        button->setShortcut(QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
        // Marks the button as served, so that the next show neither picks another letter nor adds
        // the hint to the tooltip again.
        button->setProperty(kShortcutLetter, letter.toLower());
        const QString hint = QStringLiteral("Alt+") + letter;
        button->setToolTip(button->toolTip().isEmpty() ? hint : button->toolTip() + QStringLiteral(" (") + hint + QLatin1Char(')'));
    }
}

namespace {

constexpr const char *kNamedHere = "desktopLookNamed";

bool TakesFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

void NameFrom(QWidget *control, const QString &text)
{
    // A text that is empty once cleaned leaves the present name alone.
    const QString name = WithoutMnemonic(text).simplified();
    if (name.isEmpty())
        return;
    control->setAccessibleName(name);
    // Lets MayName tell this name from one the window set, so that a later show can renew it after
    // the text has changed.
    control->setProperty(kNamedHere, true);
}

bool MayName(const QWidget *control)
{
    return control->accessibleName().isEmpty() || control->property(kNamedHere).toBool();
}

} // namespace

void NameControls(QWidget *window)
{
    QSet<QWidget *> byLabel;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && MayName(buddy)) {
            NameFrom(buddy, label->text());
            byLabel.insert(buddy);
        }
    }
    // Otherwise the titled group box around it, or else the window: a
    // dialog's one unlabelled control is the dialog's setting.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Buttons are left to their own captions. findChildren also reaches into dialogs parented
        // to this window; the window() test leaves their controls out.
        if (!TakesFocus(control) || !MayName(control) || byLabel.contains(control)
            || qobject_cast<QAbstractButton *>(control) || control->window() != window)
            continue;
        QString name = window->windowTitle();
        // Walks outwards, so the innermost group box with a title wins; the window title set above
        // remains when there is none.
        for (QWidget *up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (auto *group = qobject_cast<QGroupBox *>(up); group && !group->title().isEmpty()) {
                name = group->title();
                break;
            }
        }
        NameFrom(control, name);
    }
}

namespace {

// Watches one label (its parent): fits the font whenever the label is
// painted with a text or size it was not fitted for.
class TNoteFit : public QObject
{
public:
    explicit TNoteFit(QLabel *label) : QObject(label), m_Base(label->font()) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        // Fit's own setFont calls raise FontChange too. Without the flag the reduced font would
        // become the base, and the text could never grow back.
        if (event->type() == QEvent::FontChange && !m_bFitting) {
            m_Base = label->font();   // the window's own choice
            m_Fitted.clear();
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::Resize)
            Fit(label);
        return false;
    }

private:
    static constexpr qreal kSmallestPoints = 6.5;

    void Fit(QLabel *label)
    {
        const QString key = label->text() + QLatin1Char('\n') + QString::number(label->width()) + QLatin1Char('x')
                            + QString::number(label->height());
        // Changing the font causes another paint, which comes back here; the key ends that cycle
        // and spares repeated measuring.
        if (key == m_Fitted || label->width() <= 0)
            return;
        m_Fitted = key;
        const QScopedValueRollback fitting(m_bFitting, true);
        // Starts from the base font each time, so a shorter text or a larger label gets its full
        // size back.
        QFont font = m_Base;
        label->setFont(font);
        qreal points = font.pointSizeF();
        // From 8 points it tries 7.5, 7 and 6.5; from 8.2 the last step goes from 6.7 to 6.5, held
        // there by qMax.
        while (label->heightForWidth(label->width()) > label->height() && points > kSmallestPoints) {
            points = qMax(kSmallestPoints, points - 0.5);
            font.setPointSizeF(points);
            label->setFont(font);
        }
        const bool fits = label->heightForWidth(label->width()) <= label->height();
        label->setToolTip(fits ? QString() : label->text());
    }

    QFont m_Base;
    QString m_Fitted;
    bool m_bFitting = false;
};

} // namespace

void FitNote(QLabel *label)
{
    // A font sized in pixels reports -1 points; it is left alone because the fitting works in
    // points.
    if (label && label->font().pointSizeF() > 0)
        label->installEventFilter(new TNoteFit(label));
}

QVBoxLayout *NoteLayout(QGroupBox *box)
{
    // Passing the box installs the layout on it and gives the box ownership, so the box must not
    // have a layout yet.
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 2, 8, 4);
    layout->setSpacing(2);
    return layout;
}

QString WithoutMnemonic(const QString &text)
{
    static const QRegularExpression suffix(QStringLiteral("\\(&[^&]\\)$"));
    QString plain = text;
    plain.remove(suffix);
    QString out;
    for (int i = 0; i < plain.size(); ++i) {
        // Drops a marker and copies the character after it unseen, so "&Save" gives "Save" and "A
        // && B" gives "A & B". An ampersand at the very end is kept.
        if (plain.at(i) == QLatin1Char('&') && i + 1 < plain.size())
            ++i;
        out += plain.at(i);
    }
    return out;
}

} // namespace DesktopLook
