// SPDX-License-Identifier: Apache-2.0
// Every reading function takes only the reply that answers its own
// command: junk before a reply, a whole reply to another command before
// it, and a reply that comes after its reader gave up are never decoded as
// a value. The printer is a separate emulator process reached over its
// virtual USB port through the real driver data channel.

#include "tests/integration/CommEmulator.h"
#include "tests/unit/comm/FakeSpooler.h"

#include "driver/DeviceTransport.h"
#include "functions/Alignment.h"
#include "functions/Counters.h"
#include "functions/DryTime.h"
#include "functions/PrinterClock.h"
#include "functions/Vertical.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

const QString kPrinter = QStringLiteral("Ink");
const QString kModel = QStringLiteral("IJ-930");   // red ink: every counter kind

// One reading of a function: its status and the value as text.
struct TReading
{
    bool Ok = false;
    QString Value;
};

class ExchangeRule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString scheme = testsupport::sourcePath("resources/drivers/3/" + kModel + "_Settings.Dat");
        m_Scheme.LoadFromFile(scheme);
        m_Scheme.LoadPrinterMenu(scheme);
        m_Settings = m_Scheme.GlobalInfos();
        for (int i = 0; i < m_Scheme.GetItemLength(PageCode::Base) && m_Item.Name.isEmpty(); ++i)
            m_Scheme.GetItem(PageCode::Base, i, m_Item);
        ASSERT_FALSE(m_Item.Name.isEmpty());
    }
    void TearDown() override { DeviceTransport::SetReplyTimeoutForTests(0); }

    void Start(const QStringList &faults)
    {
        m_Exchange.reset();
        m_Emulator.reset();
        QStringList options = {"--ink-black", "80", "--ink-red", "35"};
        for (const QString &fault : faults)
            options << "--fault" << fault;
        m_Emulator = std::make_unique<TCommEmulator>(kModel, options);
        ASSERT_TRUE(m_Emulator->Error().isEmpty()) << qPrintable(m_Emulator->Error());
        m_Spooler.AddPrinter(kPrinter, m_Emulator->UsbPort(), "Quillory " + kModel);
        m_Exchange = std::make_unique<TFunctionExchange>(kPrinter);
    }

    static TReading Of(TFunctionStatus status, const QString &value)
    {
        return TReading{status == TFunctionStatus::Ok, status == TFunctionStatus::Ok ? value : QString()};
    }

    // Every reading query of the function layer, by name. The clock reads
    // "now" when it is within 5 s of the local time.
    std::vector<std::pair<QString, std::function<TReading()>>> Queries()
    {
        const QString model = m_Settings.SettingCommand;
        std::vector<std::pair<QString, std::function<TReading()>>> q;
        q.emplace_back("dry-time", [this, model] {
            int v = -1;
            const TFunctionStatus s = DryTime::Read(*m_Exchange, model, v);
            return Of(s, QString::number(v));
        });
        q.emplace_back("clock", [this] {
            QDateTime c;
            const TFunctionStatus s = PrinterClock::Read(*m_Exchange, c);
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            const qint64 local = now + PrinterClock::LocalOffsetAt(now);
            return Of(s, std::llabs(c.toSecsSinceEpoch() - local) <= 5 ? QString("now")
                                                                       : c.toString("yyyy-MM-dd HH:mm:ss"));
        });
        const Counters::TKind kinds[] = {Counters::TKind::BlackInk, Counters::TKind::RedInk,
                                         Counters::TKind::BlackBoxPages, Counters::TKind::TotalPages,
                                         Counters::TKind::RedBoxPages};
        for (Counters::TKind kind : kinds) {
            q.emplace_back(QString("counter %1").arg(int(kind)), [this, kind] {
                uint32_t v = 0;
                const TFunctionStatus s = Counters::Read(*m_Exchange, m_Settings, kind, v);
                return Of(s, QString::number(v));
            });
        }
        for (int mode : {1, 2}) {
            q.emplace_back(QString("alignment %1").arg(mode), [this, model, mode] {
                int v = 0;
                const TFunctionStatus s = Alignment::Read(*m_Exchange, model, mode, v);
                return Of(s, QString::number(v));
            });
        }
        for (Vertical::TScale scale : {Vertical::TScale::Fine, Vertical::TScale::Coarse}) {
            q.emplace_back(QString("vertical %1").arg(int(scale)), [this, scale] {
                int v = 0;
                const TFunctionStatus s = Vertical::Read(*m_Exchange, scale, v);
                return Of(s, QString::number(v));
            });
        }
        q.emplace_back("item " + m_Item.Name, [this] {
            int32_t v = 0;
            const ItemSetting::TRead r = ItemSetting::ReadValue(m_Settings, kPrinter, m_Item, v);
            return TReading{r == ItemSetting::TRead::Value,
                            r == ItemSetting::TRead::Value ? QString::number(v) : QString()};
        });
        return q;
    }

    // The values a printer without faults reports.
    std::map<QString, QString> Baseline()
    {
        Start({});
        std::map<QString, QString> values;
        for (auto &[name, read] : Queries()) {
            const TReading r = read();
            EXPECT_TRUE(r.Ok) << qPrintable(name);
            values[name] = r.Value;
        }
        return values;
    }

    TFakeSpooler m_Spooler;
    TSchemeOptions2 m_Scheme;
    TTagSections m_Settings;
    TSettingItem m_Item;
    std::unique_ptr<TCommEmulator> m_Emulator;
    std::unique_ptr<TFunctionExchange> m_Exchange;
};

// Junk bytes before each reply, and a whole reply to another command
// before each reply: every query still reads its own value.
TEST_F(ExchangeRule, JunkAndForeignRepliesBeforeTheAnswerAreSkipped)
{
    const std::map<QString, QString> baseline = Baseline();
    for (const char *fault : {"garbage", "foreign"}) {
        Start({fault});
        for (auto &[name, read] : Queries()) {
            const TReading r = read();
            EXPECT_TRUE(r.Ok) << fault << ": " << qPrintable(name);
            EXPECT_EQ(r.Value.toStdString(), baseline.at(name).toStdString()) << fault << ": " << qPrintable(name);
        }
    }
}

// A reply that comes after its reader gave up is waiting in the printer
// when the next command goes out. The next query, of another kind, reads
// its own value, never the late reply.
TEST_F(ExchangeRule, LateReplyIsNeverTheNextQuerysValue)
{
    const std::map<QString, QString> baseline = Baseline();
    Start({"delay=400"});
    auto queries = Queries();
    for (size_t i = 0; i < queries.size(); ++i) {
        const auto &[lateName, late] = queries[i];
        const auto &[nextName, next] = queries[(i + 1) % queries.size()];
        DeviceTransport::SetReplyTimeoutForTests(150);
        EXPECT_FALSE(late().Ok) << qPrintable(lateName);
        // The late reply arrives while the next query waits for its own.
        DeviceTransport::SetReplyTimeoutForTests(2000);
        const TReading r = next();
        EXPECT_TRUE(r.Ok) << qPrintable(lateName) << " then " << qPrintable(nextName);
        EXPECT_EQ(r.Value.toStdString(), baseline.at(nextName).toStdString()) << qPrintable(lateName) << " then " << qPrintable(nextName);
    }
}

// A late reply that is already waiting when the next command goes out is
// read away before it: the next query of the same kind reads its own.
TEST_F(ExchangeRule, WaitingReplyIsReadAwayBeforeTheNextCommand)
{
    Start({"delay=300"});
    DeviceTransport::SetReplyTimeoutForTests(100);
    int position = -1;
    EXPECT_EQ(DryTime::Read(*m_Exchange, m_Settings.SettingCommand, position), TFunctionStatus::ReadFailed);
    QThread::msleep(400);   // the late reply is in the printer's queue now
    ASSERT_EQ(DryTime::Write(*m_Exchange, m_Settings.SettingCommand, 4), TFunctionStatus::Ok);
    DeviceTransport::SetReplyTimeoutForTests(2000);
    ASSERT_EQ(DryTime::Read(*m_Exchange, m_Settings.SettingCommand, position), TFunctionStatus::Ok);
    EXPECT_EQ(position, 4);
}

} // namespace
