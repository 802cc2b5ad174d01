// SPDX-License-Identifier: Apache-2.0
#pragma once

// Shared pieces of the main-view and item-dialog tests: a spooler double,
// a scripted printer driver (what stands behind the driver data channel),
// a recorder of message boxes and a writer of small scheme files.

#include "platform/MessageBox.h"
#include "platform/PrinterDriver.h"
#include "platform/Spooler.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace uitest {

// Printers known by name, each with a port, an off-line flag and a number
// of queued jobs. Installs itself for its lifetime.
class TFakeSpooler : public ISpooler
{
public:
    TFakeSpooler();
    ~TFakeSpooler() override;

    void AddPrinter(const QString &name, const QString &port, bool offline = false, int jobs = 0);

    bool PrinterExists(const QString &printerName) override;
    bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) override;
    int ActiveJobCount(const QString &printerName, int limit) override;
    bool SendRawJob(const QString &, const QString &, const QByteArray &) override;
    QString DriverDirectory() override { return QString(); }

    int RawJobs = 0;              // raw jobs sent
    bool AcceptRawJobs = false;   // whether the spooler takes them

private:
    struct TPrinter
    {
        TPrinterInfo Info;
        int Jobs = 0;
    };
    QMap<QString, TPrinter> m_Printers;
};

// The printer behind the driver data channel, scripted by the test: it
// records every request, answers get-one-item requests with a value, and
// keeps "TimeData". Registered as the printer driver for its lifetime.
class TScriptedDriver : public IPrinterDriver
{
public:
    TScriptedDriver();
    ~TScriptedDriver() override;

    uint32_t GetPrinterData(const QString &printerName, const QString &deviceUri,
                            const QString &valueName, int capacity, QByteArray &data) override;
    uint32_t SetPrinterData(const QString &printerName, const QString &deviceUri,
                            const QString &valueName, const QByteArray &data) override;

    QList<QByteArray> Requests;          // request bytes of every exchange
    bool FailWrites = false;             // write-only requests fail
    bool FailReads = false;              // requests with a reply capacity fail
    QByteArray ItemValue = QByteArray::fromHex("00");   // value bytes of get replies
    bool HasTimeData = false;
    QByteArray TimeData;                 // UTF-16 bytes
    int TimeDataWrites = 0;

private:
    uint32_t Exchange(const QString &blockName);
};

// Records every message box and answers Ok.
class TMessageRecorder
{
public:
    TMessageRecorder();
    ~TMessageRecorder();

    QList<MessageBox::Request> Boxes;
    // Runs while a box is up (after it was recorded), if set.
    std::function<void(const MessageBox::Request &)> WhileShown;
    QStringList Texts() const;
    bool Shown(const QString &text) const { return Texts().contains(text); }
    void Clear() { Boxes.clear(); }
};

// A scheme file in a temporary folder, written from INI text.
class TSchemeFile
{
public:
    explicit TSchemeFile(const QString &iniText);
    QString Path() const { return m_Path; }

private:
    QTemporaryDir m_Dir;
    QString m_Path;
};

// INI text of an item section.
struct TItemSpec
{
    QString Name;
    QString Icon = QStringLiteral("01_LINE_SPACING");
    QString Title;
    QString GetInstruction = QStringLiteral("20");
    QString SetInstruction = QStringLiteral("1B 1D 1E 06 20");
    int ParameterCount = 1;
    QString RuleType = QStringLiteral("ENUM");
    QString Rule = QStringLiteral("0=OFF\\r1=ON");
    int Default = 0;
    int SubGroup = 0;
};

QString GlobalSection(const QString &extraKeys = QString());
QString PageEntries();   // BaseItemME, BaseItem99, BaseItem00
QString ItemList(const QString &header, const QString &pattern, const QList<TItemSpec> &items);

// Loads a fresh g_SchemeOptions from the file (scheme and menu are one file).
void LoadScheme(const QString &path);

// Loads the message table on the first call of the test program only.
void InitializeStringsOnce();

// Process-wide state for a printer named `printer` in run mode `mode`.
void ResetState(const QString &printer, int mode);

// Runs `action` on the next modal window that opens (dialog or box), after
// the event loop has shown it.
void OnNextModal(std::function<void(QWidget *)> action);

} // namespace uitest
