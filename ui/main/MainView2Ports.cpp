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
#include "ui/main/SchemeModelPrompt.h"

#include <QComboBox>
#include <QCoreApplication>

// The local scheme replaces the queue's unless it is written for another
// model than the printer's: then nothing is written, and the main view goes
// on with the printer's own model (as in the normal mode, without the local
// port choice) when the user takes it, or ends.
void TfrmMainView2::LoadLocalScheme()
{
    m_IniOptions = std::make_unique<TIniOptions>();
    m_IniOptions->LoadFromFile(ProgramFiles::LocalSettingsFile());
    const QString localScheme = ProgramFiles::BesideProgram(m_IniOptions->SettingsDefaultScheme());
    auto scheme = std::make_unique<TSchemeOptions2>();
    QString schemeFile = localScheme;
    try {
        scheme->LoadFromFile(localScheme);
        QString own;
        if (!SchemeModelPrompt::Accept(g_strPrinterName, scheme->GlobalInfos(), own, this)) {
            m_IniOptions.reset();
            m_bCreateFailed = true;
            QCoreApplication::quit();
            return;
        }
        if (!own.isEmpty()) {
            m_IniOptions.reset();
            if (own == g_strSchemeFile)
                return;   // start-up loaded it already
            schemeFile = own;
            scheme = std::make_unique<TSchemeOptions2>();
            scheme->LoadFromFile(own);
        }
        scheme->LoadPrinterMenu(schemeFile);
    } catch (const TSchemeLoadError &error) {
        MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(), MessageBox::Icon::Error,
                         MessageBox::Ok, this);
        g_SchemeOptions = std::make_unique<TSchemeOptions2>();
        m_bCreateFailed = true;
        QCoreApplication::quit();
        return;
    }
    g_strSchemeFile = schemeFile;
    g_SchemeOptions = std::move(scheme);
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
    if (selected < 0 && cbbPrinterPort->count() > 0)
        selected = 0;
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
