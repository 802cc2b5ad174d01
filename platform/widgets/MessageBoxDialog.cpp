#include "platform/widgets/MessageBoxDialog.h"

#include "platform/MessageBoxPresenter.h"

#include <QMessageBox>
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

int ShowDialog(const Request &request)
{
    QMessageBox box(request.Owner);
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    box.setIcon(QtIcon(request.IconKind));
    bool defaultSet = false;
    for (const auto &[ours, qt] : kButtons) {
        if (!(request.Buttons & ours))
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
    return CloseAnswer(request.Buttons);
}

} // namespace

void Install() { SetPresenter(ShowDialog); }

} // namespace MessageBoxDialog
