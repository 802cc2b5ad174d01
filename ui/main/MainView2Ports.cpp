// SPDX-License-Identifier: Apache-2.0
// Stand-alone run mode: the local scheme and the choice of local port.

#include "ui/main/MainView2.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/IniOptions.h"
#include "comm/PrinterDiscovery.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/ProgramFiles.h"

#include <QComboBox>
#include <QCoreApplication>

void TfrmMainView2::LoadLocalScheme()
{
    m_IniOptions = std::make_unique<TIniOptions>();
    m_IniOptions->LoadFromFile(ProgramFiles::LocalSettingsFile());
    g_strSchemeFile = ProgramFiles::BesideProgram(m_IniOptions->SettingsDefaultScheme());
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
        g_SchemeOptions->LoadPrinterMenu(g_strSchemeFile);
    } catch (const TSchemeLoadError &error) {
        MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(), MessageBox::Icon::Error,
                         MessageBox::Ok, this);
        g_SchemeOptions = std::make_unique<TSchemeOptions2>();
        m_bCreateFailed = true;
        QCoreApplication::quit();
    }
}

void TfrmMainView2::RefreshPortList()
{
    if (!m_IniOptions)
        return;
    BuildLocalPortList(m_IniOptions->SettingsLocalPorts(), &m_slPorts, &m_slLocalPortFile);
    for (QString &entry : m_slPorts)
        entry = MainViewGeometry::ShortPortEntry(entry);
    MainViewGeometry::MakeEntriesUnique(m_slPorts);

    cbbPrinterPort->setUpdatesEnabled(false);
    cbbPrinterPort->clear();
    cbbPrinterPort->addItems(m_slPorts);
    int selected = -1;
    for (int i = 0; i < m_slLocalPortFile.size() && selected < 0; ++i) {
        if (m_slLocalPortFile.at(i).compare(g_strCurrentPort, Qt::CaseInsensitive) == 0)
            selected = i;
    }
    if (selected < 0)
        selected = cbbPrinterPort->findText(QStringLiteral("LPT1"), Qt::MatchFixedString);
    cbbPrinterPort->setCurrentIndex(selected);
    cbbPrinterPort->setUpdatesEnabled(true);
    cbbPrinterPortChange();
}

void TfrmMainView2::cbbPrinterPortChange()
{
    const int selected = cbbPrinterPort->currentIndex();
    if (!m_slLocalPortFile.isEmpty() && selected >= 0 && selected < m_slLocalPortFile.size())
        g_strCurrentPort = m_slLocalPortFile.at(selected);
}

void TfrmMainView2::tmrFreshPortTimer()
{
    // The port in use stays put while an exchange runs on it.
    if (TExchangeGuard::IsBusy(this))
        return;
    RefreshPortList();
}
