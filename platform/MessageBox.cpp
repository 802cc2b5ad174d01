#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace MessageBox {
namespace {

Interceptor g_Interceptor;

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

int ValidButtons(int buttons)
{
    int valid = 0;
    for (const auto &[ours, qt] : kButtons)
        valid |= buttons & ours;
    return valid ? valid : Ok;
}

// The answer when the box is closed without a button (Escape, window close):
// Cancel, else No, else the only choice a box with one button offers.
int CloseAnswer(int buttons)
{
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    for (const auto &[ours, qt] : kButtons)
        if (buttons & ours)
            return ours;
    return Ok;
}

int ShowDialog(const Request &request, int buttons)
{
    QMessageBox box(request.Owner);
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    box.setIcon(QtIcon(request.IconKind));
    bool defaultSet = false;
    for (const auto &[ours, qt] : kButtons) {
        if (!(buttons & ours))
            continue;
        QPushButton *button = box.addButton(qt);
        if (!defaultSet)
            box.setDefaultButton(button);
        defaultSet = true;
    }
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto &[ours, qt] : kButtons)
        if (qt == pressed)
            return ours;
    return CloseAnswer(buttons);
}

} // namespace

int Show(const Request &request)
{
    Request checked = request;
    checked.Buttons = ValidButtons(request.Buttons);
    if (g_Interceptor)
        return g_Interceptor(checked);
    return ShowDialog(checked, checked.Buttons);
}

int Show(const QString &caption, const QString &text, Icon icon, int buttons, QWidget *owner)
{
    return Show(Request{caption, text, icon, buttons, owner});
}

void SetInterceptor(Interceptor interceptor) { g_Interceptor = std::move(interceptor); }

} // namespace MessageBox
