// SPDX-License-Identifier: Apache-2.0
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
class QSlider;
class QWidget;
class TSliderScale;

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

// Runs one exchange of the function layer on a worker thread: the dialog
// keeps painting, takes no input (repeated clicks are dropped, a close is
// carried out afterwards), and a waiting window saying that the printer is
// being read or is working appears when the exchange takes longer than a
// moment. `exchange` must not touch widgets or show boxes.
enum class TExchangeKind { Read, Work };
TFunctionStatus RunExchange(QWidget *owner, TExchangeKind kind,
                            const std::function<TFunctionStatus()> &exchange);
// The same for work that tells only whether it went through.
bool RunWork(QWidget *owner, TExchangeKind kind, const std::function<bool()> &work);

// After a failed read: a missing or busy printer with its own message
// (caption HintTitle, error icon); any other failure as the read that
// failed (ErrorTitle / PrinterStatusError, warning icon), unless the scheme
// sets AffirmReadDisable. One box in every case.
void ShowReadFailure(QWidget *owner, TFunctionStatus status);

// How a dialog tells that its printer's port cannot be found.
enum class TNotFoundBox
{
    PrinterNameWarning,   // caption: the printer's name, warning icon
    HintError,            // caption HintTitle, error icon
};

// Reads the current item's value: the port must be found (else
// PrinterNotFound, told as `notFound` says), then `read` fills `value`
// (telling its own failure, ShowReadFailure) and `show` puts it on the
// dialog.
bool ReadCurrentValue(QWidget *owner, const TFunctionExchange &exchange, TNotFoundBox notFound,
                      const std::function<bool(int &)> &read, int &value,
                      const std::function<void(int)> &show);

// After a set whose confirming read failed: the value was sent but is not
// confirmed (SetPrinterCantAffirm, warning icon).
void ShowUnconfirmedSet(QWidget *owner);

// A query of the function layer that reads one value.
using TValueQuery = std::function<TFunctionStatus(int &value)>;

// One value query (RunExchange); a failure is told (ShowReadFailure).
// `value` changes only when the query went through.
bool QueryValue(QWidget *owner, const TValueQuery &query, int &value);

// The read-back after a set: true when the set counts as confirmed (the
// value was read into `value`, or the scheme sets AffirmReadDisable); an
// unconfirmed set is told (ShowUnconfirmedSet).
bool ConfirmSet(QWidget *owner, const TValueQuery &query, int &value);

// A track bar with its scale under it (SliderScale.h), page size 1, ticks
// below: the slider dialogs' value control.
struct TScaleBar
{
    QSlider *Bar = nullptr;
    TSliderScale *Scale = nullptr;
};
TScaleBar MakeScaleBar(QWidget *parent, const char *barName, const char *scaleName, const QRect &place,
                       int minimum, int maximum, std::function<QString(int)> label);

// The test pattern of an adjustment: busy check, the question Adjust
// (OK / Cancel), then the command; a failure is told with SetPrinterFail
// and a warning icon.
void PrintPattern(QWidget *owner, const TFunctionExchange &exchange, const QByteArray &command);

// After a failed set or pattern exchange: the status's message, with a
// warning icon when the exchange itself failed.
void ShowSendFailure(QWidget *owner, TFunctionStatus status);

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &place);

} // namespace FunctionDialog
