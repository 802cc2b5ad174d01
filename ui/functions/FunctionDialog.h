#pragma once

// What the function dialogs share: the current item and scheme settings,
// the messages of an exchange that did not go through, the waiting window
// around a read, and the designed buttons.

#include "base/SchemeTypes.h"
#include "functions/FunctionExchange.h"
#include "platform/MessageBox.h"

#include <QRect>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace FunctionDialog {

// The item the main view opened the dialog for (g_byPage, g_iItemIndex).
TSettingItem CurrentItem();
// The scheme's global settings; an empty record before a scheme exists.
TTagSections Settings();

// Caption HintTitle, the status's message; nothing for Ok.
void ShowStatus(QWidget *owner, TFunctionStatus status,
                MessageBox::Icon icon = MessageBox::Icon::Error);
void ShowHint(QWidget *owner, const QString &text, MessageBox::Icon icon);

// Shows the waiting window while `read` runs; after a successful read the
// window stays up about half a second longer (51 x 10 ms, the dialog
// painting meanwhile). Returns what `read` returned.
bool ReadWithWaiting(QWidget *owner, const std::function<bool()> &read);

// How a dialog tells that its printer's port cannot be found.
enum class TNotFoundBox
{
    PrinterNameWarning,   // caption: the printer's name, warning icon
    HintError,            // caption HintTitle, error icon
};

// Reads the current item's value: the port must be found (else
// PrinterNotFound, told as `notFound` says), then `read` fills `value` and
// `show` puts it on the dialog. A failed read is told with
// PrinterStatusError unless the scheme sets AffirmReadDisable.
bool ReadCurrentValue(QWidget *owner, const TFunctionExchange &exchange, TNotFoundBox notFound,
                      const std::function<bool(int &)> &read, int &value,
                      const std::function<void(int)> &show);

// The test pattern of an adjustment: busy check, the question Adjust
// (OK / Cancel), then the command; a failure is told with SetPrinterFail
// and a warning icon.
void PrintPattern(QWidget *owner, const TFunctionExchange &exchange, const QByteArray &command);

// After a failed set or pattern exchange: the status's message, with a
// warning icon when the exchange itself failed.
void ShowSendFailure(QWidget *owner, TFunctionStatus status);

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &place);

} // namespace FunctionDialog
