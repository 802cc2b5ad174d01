// SPDX-License-Identifier: Apache-2.0
#pragma once

// One scripted virtual USB printer in a private device folder, found by the
// port library as USB printer 0; fresh process-wide state with the read
// statistics in a temporary per-printer INI; a fake clock.

#include "ScriptedVusbDevice.h"

#include "base/AppState.h"
#include "comm/PortLibrary.h"
#include "platform/IniFile.h"
#include "base/SchemeTypes.h"
#include "tests/support/FakeClock.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

class TVirtualPrinterFixture : public ::testing::Test
{
protected:
    TVirtualPrinterFixture()
    {
        qputenv("PRINTER_SETTINGS_VUSB_DIR", m_dir.path().toLocal8Bit());
        m_device = std::make_unique<TScriptedVusbDevice>(m_dir.filePath("printer0"),
                                                         "MFG:Quillory;MDL:RV-218;SN:4711;");
        // The port library's order is fixed by its last enumeration, which a
        // caller has always done before it names a printer by number.
        PortLibrary::USBPrintRefresh();
        ResetAppState();
        g_strPrinterIni = m_dir.filePath("P.ini");
        m_settings.TimeOutPage = 3500;
        m_settings.ReadOnLastFail = 1;
        m_settings.SleepBeforeRead = 30;
    }
    ~TVirtualPrinterFixture() override
    {
        m_device.reset();
        qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
    }

    // The port name the port library gives the scripted printer.
    QString DevicePort() const
    {
        PortLibrary::USBPrintRefresh();
        QString port;
        QString id;
        PortLibrary::GetUSBHWID(0, port, id);
        return port;
    }

    QString Statistic(const char *key) const
    {
        return TIniFile(g_strPrinterIni).ReadString("ReadPrinter", key, "absent");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TScriptedVusbDevice> m_device;
    TTagSections m_settings;
    TFakeClockScope m_clock;
};
