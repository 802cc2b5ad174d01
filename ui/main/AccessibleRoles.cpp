// SPDX-License-Identifier: Apache-2.0
#include "ui/main/AccessibleRoles.h"

#include "ui/main/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QRegularExpression>
#include <QSlider>

namespace AccessibleRoles {
namespace {

// Replaces some of Qt's accessible interfaces through a factory that Install registers. Factory
// returns null for whatever it does not handle, which leaves the choice to Qt. For sliders,
// SetShownValue attaches a child object holding the text function; Factory looks for that child,
// and the slider interface looks it up again at every query. Because Qt caches an object's
// interface, the child should be attached before the slider's interface is first requested.
constexpr const char *kShownValueName = "accessibleShownValue";

// Holds the shown-value text of a slider; a child of it, found by name.
class TShownValue : public QObject
{
public:
    // The slider is the parent, so the holder is deleted along with it.
    TShownValue(QSlider *slider, std::function<QString(int)> shown)
        : QObject(slider), Shown(std::move(shown))
    {
        // The class has no Q_OBJECT, so findChild cannot tell it from other QObjects by type. The
        // name alone identifies it, and no other direct child of the slider may use the same one.
        setObjectName(QString::fromLatin1(kShownValueName));
    }
    std::function<QString(int)> Shown;
};

// The number at the start of a shown text ("0.5 s" -> 0.5), else `fallback`.
double LeadingNumber(const QString &text, double fallback)
{
    // "0,5 s" gives 0.5 and "-3 mm" gives -3, while a text that starts with a word gives the
    // fallback.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return fallback;
    bool ok = false;
    const double value = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : fallback;
}

class TWindow : public QAccessibleWidget
{
public:
    explicit TWindow(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

class TPanel : public QAccessibleWidget
{
public:
    explicit TPanel(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}
};

class TNamedComboBox : public QAccessibleWidget
{
public:
    explicit TNamedComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        auto *combo = static_cast<QComboBox *>(widget());
        // Without a name set by the program, the current text serves as the name.
        if (t == QAccessible::Name)
            return combo->accessibleName().isEmpty() ? combo->currentText() : combo->accessibleName();
        if (t == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }

    // Opening the list, as Qt's own combo box interface offers it.
    QStringList actionNames() const override
    {
        // Adds to the base class's actions; doAction has to handle each name added here.
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::showMenuAction();
    }
    void doAction(const QString &action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

class TLink : public QAccessibleWidget
{
public:
    // Objects connected to the link's clicked() signal are reported as controlled by it.
    explicit TLink(TLinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) { addControllingSignal(QStringLiteral("clicked()")); }

    QString text(QAccessible::Text t) const override
    {
        auto *link = static_cast<TLinkLabel *>(widget());
        if (t == QAccessible::Name || t == QAccessible::Value)
            return link->text();
        return QAccessibleWidget::text(t);
    }
};

class TShownSlider : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TShownSlider(QSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed: the value interface is the second base, at another address than
        // this, and Qt turns the void pointer straight back into that type.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return Shown(slider()->value());
        return QAccessibleWidget::text(t);
    }

    // Values are given as the numbers shown, not as steps, so they agree with the text that is
    // read out.
    QVariant currentValue() const override { return Number(slider()->value()); }
    void setCurrentValue(const QVariant &value) override
    {
        // The step whose shown number is nearest.
        int best = slider()->minimum();
        // Translates a shown number back into a step. With steps shown as 0, 0.5 and 1 s, a
        // request for 0.7 picks 0.5, being 0.2 away against 0.3. The strict comparison keeps the
        // lower step on a tie, as for 0.75.
        for (int step = slider()->minimum(); step <= slider()->maximum(); ++step)
            if (qAbs(Number(step) - value.toDouble()) < qAbs(Number(best) - value.toDouble()))
                best = step;
        slider()->setValue(best);
    }
    QVariant maximumValue() const override { return Number(slider()->maximum()); }
    QVariant minimumValue() const override { return Number(slider()->minimum()); }
    QVariant minimumStepSize() const override
    {
        // The average distance between steps: 0 to 2 s over 4 steps gives 0.5. A range of a single
        // position returns 0 instead of dividing by zero.
        const int range = slider()->maximum() - slider()->minimum();
        return range > 0 ? (Number(slider()->maximum()) - Number(slider()->minimum())) / range : 0.0;
    }

private:
    QSlider *slider() const { return static_cast<QSlider *>(widget()); }
    QString Shown(int step) const
    {
        // Looked up on each call and not stored, since SetShownValue deletes the old holder and
        // adds a new one. With no holder the bare step number is told.
        auto *holder = slider()->findChild<TShownValue *>(QString::fromLatin1(kShownValueName),
                                                          Qt::FindDirectChildrenOnly);
        return holder ? holder->Shown(step) : QString::number(step);
    }
    // Texts without a leading number count as their step, so the arithmetic above still has a
    // value to work with.
    double Number(int step) const { return LeadingNumber(Shown(step), step); }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    // The factory can be asked about objects that are not widgets; those are left to others.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new TWindow(widget);
    // Frames that are windows themselves are passed over, since the panel role is meant for frames
    // inside one.
    if (className == QLatin1String("QFrame") && !widget->isWindow())
        return new TPanel(widget);
    if (className == QLatin1String("TLinkLabel"))
        return new TLink(static_cast<TLinkLabel *>(widget));
    // Every plain combo box: an interface made before the program names it
    // must still tell the name later.
    if (className == QLatin1String("QComboBox") && !static_cast<QComboBox *>(widget)->isEditable())
        return new TNamedComboBox(static_cast<QComboBox *>(widget));
    // Sliders without a holder keep Qt's own interface, which tells the step.
    if (className == QLatin1String("QSlider")
        && widget->findChild<TShownValue *>(QString::fromLatin1(kShownValueName), Qt::FindDirectChildrenOnly))
        return new TShownSlider(static_cast<QSlider *>(widget));
    return nullptr;
}

} // namespace

void Install()
{
    // Later calls do nothing, so the factory is registered just once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void SetShownValue(QSlider *slider, std::function<QString(int)> shown)
{
    // The old holder goes first, so that a lookup by name cannot find a stale one. On the first
    // call there is none, and deleting null is harmless.
    delete slider->findChild<TShownValue *>(QString::fromLatin1(kShownValueName), Qt::FindDirectChildrenOnly);
    new TShownValue(slider, std::move(shown));
}

} // namespace AccessibleRoles
