// SPDX-License-Identifier: Apache-2.0
#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/DriverBlock.h"
#include "platform/SharedMemory.h"
#include "scheme/SchemeOptions2.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace uitest {

// --- TFakeSpooler -------------------------------------------------------

TFakeSpooler::TFakeSpooler() { SetSpooler(this); }
// Registers null rather than an earlier spooler, so two doubles must not overlap in lifetime: the
// first one destroyed would also unregister the other.
TFakeSpooler::~TFakeSpooler() { SetSpooler(nullptr); }

// Adding a name that is already there replaces its whole entry, port and job count included. The
// window tour relies on this when it moves its one printer to the port of another emulator.
void TFakeSpooler::AddPrinter(const QString &name, const QString &port, bool offline, int jobs)
{
    TPrinter printer;
    printer.Info.PortName = port;
    printer.Info.DriverName = QStringLiteral("Quillory RV-218");
    printer.Info.WorkOffline = offline;
    printer.Jobs = jobs;
    m_Printers.insert(name, printer);
}

bool TFakeSpooler::PrinterExists(const QString &printerName)
{
    return m_Printers.contains(printerName);
}

bool TFakeSpooler::GetPrinterInfo(const QString &printerName, TPrinterInfo &info)
{
    if (!m_Printers.contains(printerName))
        return false;
    // An unknown printer leaves info as the caller passed it; it is filled just before true is
    // returned.
    info = m_Printers.value(printerName).Info;
    return true;
}

int TFakeSpooler::ActiveJobCount(const QString &printerName, int limit)
{
    // An unknown name yields a default entry with no jobs, so the result is 0. For a known printer
    // the count is capped: 5 jobs with a limit of 1 give 1.
    return qMin(limit, m_Printers.value(printerName).Jobs);
}

bool TFakeSpooler::SendRawJob(const QString &, const QString &, const QByteArray &)
{
    // Counts attempts, not successes: with AcceptRawJobs at its default the call returns false and
    // the counter still goes up.
    ++RawJobs;
    return AcceptRawJobs;
}

// --- TScriptedDriver ----------------------------------------------------

TScriptedDriver::TScriptedDriver() { PrinterDriver::Set(this); }
// The registration holds a bare pointer to this object, so it has to be cleared before the object
// goes away.
TScriptedDriver::~TScriptedDriver() { PrinterDriver::Set(nullptr); }

// Serves two kinds of value names. "TimeData" is an ordinary stored value returned in data; a
// channel name identifies a shared memory block, and reading it is what triggers an exchange.
// Other names are reported as not found.
uint32_t TScriptedDriver::GetPrinterData(const QString &, const QString &,
                                         const QString &valueName, int capacity,
                                         QByteArray &data)
{
    if (valueName == QLatin1String("TimeData")) {
        if (!HasTimeData)
            return PrinterData::FileNotFound;
        // A value of exactly capacity bytes still fits. A longer one is refused whole, with data
        // untouched, rather than cut.
        if (TimeData.size() > capacity)
            return PrinterData::MoreData;
        data = TimeData;
        return PrinterData::Success;
    }
    if (!DriverBlock::IsChannelName(valueName))
        return PrinterData::FileNotFound;
    // These four bytes are set whatever the exchange returns. The printer's reply does not travel
    // in data; it is left in the shared block.
    data = QByteArray(4, '\1');
    return Exchange(valueName);
}

uint32_t TScriptedDriver::SetPrinterData(const QString &, const QString &,
                                         const QString &valueName, const QByteArray &data)
{
    if (valueName != QLatin1String("TimeData"))
        return PrinterData::AccessDenied;
    // From here on a read of "TimeData" succeeds, even when the bytes written are empty, because
    // presence is kept apart from the content.
    HasTimeData = true;
    TimeData = data;
    ++TimeDataWrites;
    return PrinterData::Success;
}

// Reads the request from the block and, for a get of one item, writes the
// reply 1B 1D 1E 05 03 01 <id> <L> <value> 1B 1D 1F.
uint32_t TScriptedDriver::Exchange(const QString &blockName)
{
    TSharedMemoryBlock block;
    // A block that cannot be opened ends the call before the request is recorded, so Requests does
    // not grow.
    if (!block.Open(blockName, DriverBlock::kSize))
        return PrinterData::GenFailure;
    unsigned char *data = block.Data();
    const uint32_t length = DriverBlock::ReadU32(data, DriverBlock::kOffsetRequestLength);
    // This word has two uses: on entry it holds the room for a reply, on return the reply's
    // length. It must be read before it is overwritten below.
    const uint32_t capacity = DriverBlock::ReadU32(data, DriverBlock::kOffsetReply);
    // The constructor makes a deep copy, which matters because the reply is later written over the
    // request at the same offset.
    const QByteArray request(reinterpret_cast<const char *>(data + DriverBlock::kOffsetData),
                             int(length));
    Requests.append(request);
    // Zeroed before the early returns, so a write-only or failed exchange reports no reply bytes.
    DriverBlock::WriteU32(data, DriverBlock::kOffsetReply, 0);
    if (capacity == 0)
        return FailWrites ? PrinterData::GenFailure : PrinterData::Success;
    if (FailReads)
        return PrinterData::GenFailure;
    // The item id is the seventh request byte and is echoed in the reply. A shorter request gets
    // id 0 instead of an out-of-range read.
    const char id = request.size() > 6 ? request.at(6) : '\0';
    QByteArray reply = QByteArray::fromHex("1B1D1E050301");
    reply += id;
    // The length is a single byte, so ItemValue must not exceed 255 bytes. With id 20 and the
    // default value 00 the reply is 1B 1D 1E 05 03 01 20 01 00 1B 1D 1F, 12 bytes.
    reply += char(ItemValue.size());
    reply += ItemValue;
    reply += QByteArray::fromHex("1B1D1F");
    // A reply longer than the caller's room is cut, and the cut length is reported: with a
    // capacity of 8, those 12 bytes become the first 8.
    const int n = qMin(int(capacity), int(reply.size()));
    memcpy(data + DriverBlock::kOffsetData, reply.constData(), size_t(n));
    DriverBlock::WriteU32(data, DriverBlock::kOffsetReply, uint32_t(n));
    return PrinterData::Success;
}

// --- TMessageRecorder ---------------------------------------------------

TMessageRecorder::TMessageRecorder()
{
    // The box is recorded before WhileShown runs, so the callback already finds it in Boxes and
    // Texts(). The lambda captures this, which ties the interceptor to the recorder's lifetime.
    MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
        Boxes.append(request);
        if (WhileShown)
            WhileShown(request);
        return int(MessageBox::Ok);
    });
}

TMessageRecorder::~TMessageRecorder()
{
    MessageBox::SetInterceptor({});
}

QStringList TMessageRecorder::Texts() const
{
    QStringList texts;
    for (const MessageBox::Request &box : Boxes)
        texts.append(box.Text);
    return texts;
}

// --- Schemes ------------------------------------------------------------

TSchemeFile::TSchemeFile(const QString &iniText)
{
    // The temporary folder is removed with this object, so the path is usable only while the
    // TSchemeFile lives.
    m_Path = m_Dir.filePath(QStringLiteral("Test_Settings.Dat"));
    QFile file(m_Path);
    // The text is stored as UTF-8 behind a byte order mark. The local QFile closes when the
    // constructor ends, so the content is on disk before a test can load the path.
    if (file.open(QIODevice::WriteOnly))
        file.write(iniText.toUtf8().prepend("\xEF\xBB\xBF"));
}

QString GlobalSection(const QString &extraKeys)
{
    return QStringLiteral("[GlobalSettings]\nMenuVersion=0\nDriverVersion=2.5.1\n"
                          "SleepBeforeRead=0\n")
        + extraKeys + QLatin1Char('\n');
}

QString PageEntries()
{
    return QStringLiteral("[BaseItemME]\nIcon=100_SETTINGS\nTitle.EN=Base settings\nNote.EN=Back\n"
                          "[BaseItem99]\nIcon=99_MAINTENANCE\nTitle.EN=Maintenance\nNote.EN=Care\n"
                          "[BaseItem00]\nIcon=00_ADVANCE\nTitle.EN=Advanced\nNote.EN=More\n");
}

QString ItemList(const QString &header, const QString &pattern, const QList<TItemSpec> &items)
{
    QString text = QStringLiteral("[%1]\nItemCount=%2\n").arg(header).arg(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const TItemSpec &item = items.at(i);
        // The pattern is a printf format with one integer conversion, filled with a number that
        // starts at 1: "BaseItem%02d" names the first section BaseItem01.
        text += QStringLiteral("[%1]\n").arg(QString::asprintf(qPrintable(pattern), i + 1));
        // The title fills all three %3 markers, so "Margin" also gives "Note of Margin" and
        // "Explain Margin". Later arg() calls scan the text already inserted, so item strings must
        // not contain markers such as %6.
        text += QStringLiteral("Name=%1\nIcon=%2\nTitle.EN=%3\nNote.EN=Note of %3\n"
                               "Explain.EN=Explain %3\nGetInstruction=%4\nSetInstruction=%5\n"
                               "ParameterCount=%6\nRuleType=%7\nRule.EN=%8\nDefault=%9\n")
                    .arg(item.Name, item.Icon, item.Title, item.GetInstruction, item.SetInstruction)
                    .arg(item.ParameterCount)
                    .arg(item.RuleType, item.Rule)
                    .arg(item.Default);
        text += QStringLiteral("Rule.JP=%1\n").arg(item.Rule);   // Japanese runs see it too
        text += QStringLiteral("SubGroup=%1\n").arg(item.SubGroup);
    }
    return text;
}

void LoadScheme(const QString &path)
{
    // The assignment destroys the previous options object, so pointers or references into it must
    // be gone before this call.
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    g_SchemeOptions->LoadFromFile(path);
    g_SchemeOptions->LoadPrinterMenu(path);
    g_strSchemeFile = path;
}

void InitializeStringsOnce()
{
    static const bool initialized = [] {
        InitializeGlobalStrings();
        return true;
    }();
    (void)initialized;
}

void ResetState(const QString &printer, int mode)
{
    // The reset comes first so that the printer, run mode and page set below survive it.
    ResetAppState();
    g_strPrinterName = printer;
    g_byRunMode = uint8_t(mode);
    g_byPage = uint8_t(mode);
}

// A timer owned by the application polls for the modal window; it stops
// and deletes itself once the action has run. (A self-referencing
// std::function would never be freed.)
void OnNextModal(std::function<void(QWidget *)> action)
{
    // Being a child of qApp, a timer whose modal window never appears is still freed with the
    // application, which must exist before this call.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // The first poll comes as soon as the event loop is idle; after a miss the timer slows
            // to one poll every 10 ms.
            timer->setInterval(10);
            return;
        }
        // Stopped before the action, which may open another modal window and spin its own event
        // loop; a running timer would then fire the action again. Deletion is deferred because the
        // lambda now running belongs to this timer's connection.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(0);
}

} // namespace uitest
