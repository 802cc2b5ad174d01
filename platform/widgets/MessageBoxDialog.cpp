// SPDX-License-Identifier: Apache-2.0
#include "platform/widgets/MessageBoxDialog.h"

#include "platform/MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <utility>

namespace MessageBoxDialog {
namespace {

using namespace MessageBox;

// Our buttons with their Qt counterparts, in the order that picks the
// default button: the first button of the box, as in a Windows box
// (OK, Yes, Abort, Retry), has the focus.
constexpr std::array<std::pair<Button, QMessageBox::StandardButton>, 7> kButtons{{
    {Ok, QMessageBox::Ok},
    {Yes, QMessageBox::Yes},
    {Abort, QMessageBox::Abort},
    {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore},
    {No, QMessageBox::No},
    {Cancel, QMessageBox::Cancel},
}};

QMessageBox::Icon QtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window the box concerns: the owner's window when it is on the
// screen; for an owner not (or no longer, or not yet) shown, the active
// window or else the one visible main window of the program; none, and
// the box is centred on the screen, when nothing is shown.
QWidget *BoxParent(QWidget *owner)
{
    QWidget *window = owner ? owner->window() : nullptr;
    if (window && window->isVisible() && !window->property(kProgressProperty).toBool())
        return window;
    if (QWidget *active = QApplication::activeWindow())
        if (!active->property(kProgressProperty).toBool())
            return active;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && !top->property(kProgressProperty).toBool()
            && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            return top;
    return nullptr;
}

// Hides the progress windows while it lives and shows them again after.
class TProgressAside
{
public:
    TProgressAside()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->property(kProgressProperty).toBool()) {
                m_Hidden.append(top);
                top->hide();
            }
    }
    ~TProgressAside()
    {
        for (const QPointer<QWidget> &window : m_Hidden)
            if (window)
                window->show();
    }

private:
    QList<QPointer<QWidget>> m_Hidden;
};

int ShowDialog(const Request &request)
{
    TProgressAside aside;
    QMessageBox box(BoxParent(request.Owner));
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    box.setIcon(QtIcon(request.IconKind));
    bool defaultSet = false;
    for (const auto &[ours, qt] : kButtons) {
        if (!(request.Buttons & ours))
            continue;
        QPushButton *button = box.addButton(qt);
        if (const QString text = request.ButtonTexts.value(ours); !text.isEmpty())
            button->setText(text);
        if (!defaultSet)
            box.setDefaultButton(button);
        defaultSet = true;
    }
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto &[ours, qt] : kButtons)
        if (qt == pressed)
            return ours;
    return CloseAnswer(request.Buttons);
}

} // namespace

void Install() { SetPresenter(ShowDialog); }

} // namespace MessageBoxDialog
