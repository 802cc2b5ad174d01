// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every window of the program, opened one after another on a spooler double
// and an emulated printer (a sample model behind a virtual USB port): the
// main view's pages, the item dialog's layouts, the function and group
// dialogs, the small windows and the about box. Message boxes are recorded
// and answered, so the tour runs without anyone at the keyboard.

#include "UiTestSupport.h"

#include "tests/integration/CommEmulator.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace uitest {

// Chooses the program's language from a locale name ("ja_JP.UTF-8") and
// reloads the message table. Windows made afterwards speak it.
void UseLanguage(const QString &locale);

class TWindowTour
{
public:
    TWindowTour();
    ~TWindowTour();

    // Names of the windows, in the order they are best opened.
    QStringList Names() const;

    // Opens the window `name` (the one open before is closed first), shown
    // and with its first exchange with the printer done; nullptr, with a
    // reason in Error(), when it cannot.
    QWidget *Open(const QString &name);
    void Close();
    QString Error() const { return m_strError; }

    TMessageRecorder &Boxes() { return m_Boxes; }

private:
    struct TStop
    {
        QString Name;
        QString Model;   // sample model of the printer, empty: none needed
        std::function<QWidget *()> Make;
    };
    QList<TStop> Stops() const;
    bool UseModel(const QString &model);

    TFakeSpooler m_Spooler;
    TMessageRecorder m_Boxes;
    std::unique_ptr<TCommEmulator> m_Emulator;
    QString m_strModel;
    std::unique_ptr<QWidget> m_Window;
    QString m_strError;
};

} // namespace uitest
