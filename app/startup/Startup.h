// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The start-up sequence: single-instance test, arguments, work files,
// scheme and menu, spooler open and the queued-jobs refusal. It decides
// whether the run mode's windows are created (RunMode) and whether the
// message loop runs afterwards.
class TStartup
{
public:
    // What start-up needs from the layers above it; production wires the
    // real operations, tests put doubles in.
    struct TServices
    {
        // Scheme file of the printer from its driver; false when the
        // printer cannot be queried.
        std::function<bool(const QString &printerName, QString &schemeFile)> SchemeFileFromDriver;
        // When set, replaces SchemeFileFromDriver: the queue's scheme from
        // its driver name, else from the model its printer reports. False
        // with `why` when neither names an installed scheme (start-up shows
        // it and ends); false with `why` empty when the queue is unknown.
        std::function<bool(const QString &printerName, QString &schemeFile, QString &why)> ResolveScheme;
        // Compares the printer's model with the loaded scheme's. True to go
        // on, `schemeFile` possibly replaced by the printer's own model's
        // scheme (start-up loads it); false when the user was told that the
        // models differ: nothing is written and the program ends.
        std::function<bool(const QString &printerName, QString &schemeFile)> AcceptSchemeModel;
        // Menu download from the printer (writes g_strPrinterFileBase + ".DAT").
        std::function<bool()> DownloadMenu;
        // Another instance's main view is running.
        std::function<bool()> OtherMainViewRunning;
        // Owner window of start-up error boxes (the about window); may be null.
        std::function<QWidget *()> AboutWindow;
        // Windows created before the missing-menu error box (main view and
        // lock dialog); optional.
        std::function<void()> CreateWindowsBeforeMenuError;
    };

    enum class TOutcome {
        EndProcess,   // stop now, no message loop
        RunMode       // go on with the run mode (step 14)
    };

    explicit TStartup(TServices services);

    // Steps 1 to 13.
    TOutcome RunCommonSteps(const QStringList &arguments);

    // A quit request was posted: the message loop ends at once when reached.
    bool QuitRequested() const { return m_bQuitRequested; }
    void RequestTermination() { m_bQuitRequested = true; }

    // The silent modes record whether they did their job (export written,
    // menu saved); the process exit status tells scripts.
    void SetJobDone(bool done) { m_bJobDone = done; }
    bool JobDone() const { return m_bJobDone; }

    // Error box with caption ErrorTitle and text ReadPrinterFailRetry,
    // owned by the about window.
    void ShowReadPrinterFailRetry();

private:
    void ParseArguments(const QStringList &arguments);
    bool PrepareWorkFiles();
    bool LoadScheme();
    bool FindSchemeFile();
    bool LoadSchemeFile();
    bool ChooseMenuFile();
    bool LoadMenuAndStatistics();
    void OpenPrinterAndCheckJobs(bool &endProcess);

    QWidget *AboutWindow() const;

    TServices m_Services;
    bool m_bQuitRequested = false;
    bool m_bJobDone = false;
};

// Integer of a command-line argument: decimal, 0 when it is not a number.
int ArgumentToInt(const QString &argument);
