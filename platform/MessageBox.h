// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QWidget;

// Every modal message box of the program goes through Show(); tests install
// an interceptor that records the box and gives the answer.
namespace MessageBox {

enum class Icon { None, Information, Warning, Error, Question };
enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Retry = 0x10, Abort = 0x20, Ignore = 0x40 };

struct Request
{
    QString Caption;
    QString Text;
    Icon IconKind = Icon::None;
    int Buttons = Ok;      // OR of Button values
    QWidget *Owner = nullptr;
    // The caption of each button in the program's language, filled in by
    // Show() from the installed captions; a button without one keeps the
    // toolkit's caption.
    QMap<int, QString> ButtonTexts;
};

using Interceptor = std::function<int(const Request &)>;

// Shows the box and returns the pressed button.
int Show(const Request &request);
int Show(const QString &caption, const QString &text, Icon icon, int buttons = Ok,
         QWidget *owner = nullptr);

// Where box buttons take their captions from (the message table, installed
// with it); an empty caption keeps the toolkit's.
using ButtonCaptions = std::function<QString(Button)>;
void SetButtonCaptions(ButtonCaptions captions);

// Installs (or with an empty function removes) the test interceptor.
void SetInterceptor(Interceptor interceptor);

} // namespace MessageBox
