// SPDX-License-Identifier: Apache-2.0
// "Add printer" for a user whom CUPS refuses: the chooser asks
// cups-pk-helper on the system bus (here a private bus whose
// org.opensuse.CupsPkHelper.Mechanism is a double that answers as the
// helper does after polkit took, or did not take, the administrator's
// password) to add, enable and open the queue.

#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "platform/MessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/unit/comm/FakeSpooler.h"
#include "tests/unit/comm/ScriptedVusbDevice.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

// The helper's three calls the chooser makes, recorded; the spooler
// double gets the queue once it is added, as CUPS would list it.
class TPkHelperDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.opensuse.CupsPkHelper.Mechanism")

public:
    // Not owned. SetUp points it at the fixture's spooler before the object is registered on the
    // bus, because PrinterAdd uses it without a null check.
    TFakeSpooler *Spooler = nullptr;
    // Decides PrinterAdd's answer alone; the other two slots succeed whatever it says.
    bool PasswordGiven = true;
    // One entry per call in order of arrival, made before the outcome is decided, so a refused
    // PrinterAdd is listed too.
    QStringList Calls;

public slots:
    // QtDBus leaves the trailing QDBusMessage out of the D-Bus signature and fills it with the
    // incoming call, so callers send five strings.
    QString PrinterAdd(const QString &name, const QString &uri, const QString &ppd, const QString &info,
                       const QString &location, const QDBusMessage &message)
    {
        // The five strings are filled in together, so a %n inside one of them is not taken for a
        // placeholder. The flag then fills %6 as 1 or 0: 1 when the caller lets polkit prompt the
        // user.
        Calls << QStringLiteral("PrinterAdd %1 %2 %3 %4 [%5] interactive=%6")
                     .arg(name, uri, ppd, info, location)
                     .arg(message.isInteractiveAuthorizationAllowed());
        if (!PasswordGiven) {
            // What the helper answers when polkit did not get the password.
            sendErrorReply(QStringLiteral("org.opensuse.CupsPkHelper.Mechanism.NotPrivileged"),
                           QStringLiteral("Not authorized"));
            // sendErrorReply has already answered and switched off the automatic reply, so this
            // value is not sent.
            return QString();
        }
        // The info text serves as the spooler double's make and model, here "Quillory IJ-700".
        Spooler->AddPrinter(name, uri, info);
        return QString();
    }
    // Recorded only: the queue in the spooler double keeps its state.
    QString PrinterSetEnabled(const QString &name, bool enabled)
    {
        Calls << QStringLiteral("PrinterSetEnabled %1 %2").arg(name).arg(enabled);
        return QString();
    }
    QString PrinterSetAcceptJobs(const QString &name, bool accept, const QString &reason)
    {
        Calls << QStringLiteral("PrinterSetAcceptJobs %1 %2 [%3]").arg(name).arg(accept).arg(reason);
        return QString();
    }

public:
    // QDBusConnection has no default constructor, so this starts as an unconnected placeholder
    // until SetUp assigns the named connection.
    QDBusConnection m_Bus{QString()};
};

namespace {

class PolkitAdd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGlobalStrings();
        m_Spooler.m_driverDirectory = testsupport::sourcePath("resources/drivers");
        qputenv("PRINTER_SETTINGS_VUSB_DIR", m_Devices.path().toLocal8Bit());
        // --nofork keeps the daemon as this QProcess's child, so TearDown's kill ends it;
        // --print-address=1 writes the bus address to standard output, where it is read below.
        m_Daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address=1")});
        // A skip here leaves m_Helper null; TearDown still runs and has to cope with that.
        if (!m_Daemon.waitForStarted() || !m_Daemon.waitForReadyRead(10000))
            GTEST_SKIP() << "no dbus-daemon";
        m_Address = QString::fromLatin1(m_Daemon.readLine()).trimmed();
        // The program's system bus is the private one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_Address.toLocal8Bit());
        m_Thread.start();
        m_Helper = std::make_unique<TPkHelperDouble>();
        m_Helper->Spooler = &m_Spooler;
        // The slots run on a thread of their own, so a call that blocks the test's thread while it
        // waits for the reply can still be answered.
        m_Helper->moveToThread(&m_Thread);
        m_Helper->m_Bus = QDBusConnection::connectToBus(m_Address, QStringLiteral("pk-helper-double"));
        ASSERT_TRUE(m_Helper->m_Bus.isConnected());
        // The object is registered before the service name is claimed, so whoever sees the name
        // finds the object behind it.
        ASSERT_TRUE(m_Helper->m_Bus.registerObject(QStringLiteral("/"), m_Helper.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_Helper->m_Bus.registerService(QStringLiteral("org.opensuse.CupsPkHelper.Mechanism")));
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            m_Boxes.append(request.Text);
            return int(MessageBox::Ok);
        });
    }
    // The thread is stopped and waited for before the helper is deleted, so no slot can be running
    // on it by then. The helper's own copy of the connection goes with it, before the named
    // connection is dropped and the daemon killed.
    void TearDown() override
    {
        MessageBox::SetInterceptor({});
        if (m_Helper)
            m_Helper->m_Bus.unregisterService(QStringLiteral("org.opensuse.CupsPkHelper.Mechanism"));
        m_Thread.quit();
        m_Thread.wait();
        m_Helper.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("pk-helper-double"));
        m_Daemon.kill();
        m_Daemon.waitForFinished();
        qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
    }

    QTemporaryDir m_Devices;
    TFakeSpooler m_Spooler;
    QProcess m_Daemon;
    QString m_Address;
    QThread m_Thread;
    std::unique_ptr<TPkHelperDouble> m_Helper;
    QStringList m_Boxes;
};

} // namespace

// One test: the process's system bus is opened once, on the private bus.
TEST_F(PolkitAdd, ARefusedUserIsAskedForAnAdministratorsPasswordThroughCupsPkHelper)
{
    TScriptedVusbDevice printer(m_Devices.filePath(QStringLiteral("printer0")), "MFG:Quillory;MDL:IJ-700;SN:P1;");
    ASSERT_TRUE(printer.IsListening());
    // The key is the make and model from the device ID, MFG "Quillory" plus MDL "IJ-700"; the
    // value is the PPD name expected in the PrinterAdd call.
    m_Spooler.m_drivers.insert(QStringLiteral("Quillory IJ-700"), QStringLiteral("quillory-ij-700.ppd"));
    // The spooler itself refuses the queue, which is what brings the helper into play; this answer
    // stays set for both halves of the test.
    m_Spooler.m_addAnswer = {TSpoolerAnswer::NotAllowed, QStringLiteral("Forbidden")};
    TfrmPrinterChooser chooser;
    chooser.show();
    ASSERT_EQ(chooser.lstQueues->topLevelItemCount(), 1);
    chooser.lstQueues->setCurrentItem(chooser.lstQueues->topLevelItem(0));
    QTest::mouseClick(chooser.btnAdd, Qt::LeftButton);
    EXPECT_TRUE(m_Boxes.isEmpty()) << qPrintable(m_Boxes.join('\n'));
    EXPECT_EQ(chooser.lblStatus->text(), "The queue Quillory_IJ-700 was set up for the Quillory IJ-700.");
    // The serial P1 travels from the device ID into the URI, and the empty location and reason
    // show as [].
    EXPECT_EQ(m_Helper->Calls,
              QStringList({"PrinterAdd Quillory_IJ-700 vusb://Quillory/IJ-700?serial=P1 quillory-ij-700.ppd "
                           "Quillory IJ-700 [] interactive=1",
                           "PrinterSetEnabled Quillory_IJ-700 1", "PrinterSetAcceptJobs Quillory_IJ-700 1 []"}));

    // No password: nothing more is asked, no queue, the refusal in words.
    TScriptedVusbDevice second(m_Devices.filePath(QStringLiteral("printer1")), "MFG:Quillory;MDL:IJ-700;SN:P2;");
    ASSERT_TRUE(second.IsListening());
    m_Helper->PasswordGiven = false;
    m_Helper->Calls.clear();
    chooser.RefreshList();
    // The row is found by its tooltip, which holds the device URI: the first printer's ends in
    // serial=P1, so "P2" matches only the new one, wherever the list puts it.
    QTreeWidgetItem *attached = nullptr;
    for (int i = 0; i < chooser.lstQueues->topLevelItemCount(); ++i) {
        if (chooser.lstQueues->topLevelItem(i)->toolTip(TfrmPrinterChooser::colPrinter).contains("P2"))
            attached = chooser.lstQueues->topLevelItem(i);
    }
    ASSERT_TRUE(attached);
    chooser.lstQueues->setCurrentItem(attached);
    QTest::mouseClick(chooser.btnAdd, Qt::LeftButton);
    // The single entry is the refused PrinterAdd; enabling and accepting jobs must not follow it.
    EXPECT_EQ(m_Helper->Calls.size(), 1);
    ASSERT_EQ(m_Boxes.size(), 1);
    EXPECT_TRUE(m_Boxes.first().startsWith("The Quillory IJ-700 was not added: you may not set up printers"))
        << qPrintable(m_Boxes.first());
    // This text comes from the helper's D-Bus error, not from the spooler's "Forbidden", so the
    // box must carry the helper's answer.
    EXPECT_TRUE(m_Boxes.first().contains("Not authorized")) << qPrintable(m_Boxes.first());
}

#include "PolkitAddTest.moc"
