// SPDX-License-Identifier: Apache-2.0
#pragma once

// The main view: up to 15 icon buttons, one per setting item of the current
// page, each with its title and the value the printer reports; a page
// switch; in stand-alone run mode a choice of local port.

#include <QDeadlineTimer>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TfrmSetItem;
class TIniOptions;
class TInstanceChannel;
class TSingleInstance;
struct TSettingItem;

class TfrmMainView2 : public QWidget
{
    Q_OBJECT

public:
    // Interactive: the view of the run mode. BoxOwnerOnly: a view made at
    // start-up only to own an error box before the program ends; it reads
    // nothing, shows nothing and asks nothing of the printer.
    enum class TStart { Interactive, BoxOwnerOnly };
    explicit TfrmMainView2(QWidget *parent = nullptr, TStart start = TStart::Interactive);
    ~TfrmMainView2() override;

    // FormCreate ended the application (printer missing or jobs queued):
    // the caller must not show the window.
    bool CreateFailed() const { return m_bCreateFailed; }

    // Controls, named as the form names them (objectName too).
    QFrame *pnlTop = nullptr;
    QGroupBox *grp1 = nullptr;
    QGroupBox *grp2 = nullptr;
    QPushButton *btnMode = nullptr;
    QLabel *lblMode = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnAbout = nullptr;   // "i": the about box
    QComboBox *cbbPrinterPort = nullptr;
    QTimer *tmrFreshPort = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblPrinter = nullptr;
    QLabel *lblPort = nullptr;

    // Slot controls by number 1..15 ("btn%.2d", "lbl%.2d", "lbl%.2d2").
    QPushButton *SlotButton(int number) const;
    QLabel *SlotTitle(int number) const;
    QLabel *SlotValue(int number) const;

    // Port lists of the stand-alone mode.
    const QStringList &Ports() const { return m_slPorts; }
    const QStringList &LocalPortFiles() const { return m_slLocalPortFile; }

public slots:
    void btnClick();
    void btnModeClick();
    void btnCloseClick();
    void cbbPrinterPortChange();
    void tmrFreshPortTimer();
    void btnAboutClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateSlots();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormDblClick() {}
    void ShowPortState();
    void FitDiagnosticLabels();
    bool DiagnosticsEnabled() const;

    // Page buttons (MainView2Pages.cpp).
    void BuildPageButtons(bool bFirstShow);
    bool ReadPageValues(const QString &portName, bool online, bool inkPage);
    void BuildSwitchButton();
    void BuildSlot(int slot, int itemCount, bool read);
    void ResizeForPage(int itemCount);
    void KeepPageSizeAsMinimum();
    void HideSwitch();
    void WarnReadTimeout();
    // Tab follows the slots in reading order, then the bottom row.
    void SetTabOrder();
    // Arrow keys among the item buttons and the page switch.
    bool MoveFocusByArrow(QWidget *from, int key);

    // A second start of the program asked for the front: the view, or the
    // dialog it opened. Returns the queue shown.
    QString RaiseForSecondStart();

    // Item dialogs (MainView2Dispatch.cpp).
    void OpenItemDialog(const TSettingItem &item);

    // Stand-alone mode (MainView2Ports.cpp).
    void RefreshPortList();
    void LoadLocalScheme();
    // Stand-alone: the local scheme and the choice of local port are in use.
    bool StandAlone() const { return m_IniOptions != nullptr; }

    // Moves the anchored controls after a size change (idempotent).
    void ApplyAnchors();

    QString m_strPrinterText;   // the diagnostic labels' whole texts
    QString m_strPortText;
    QStringList m_slPorts;
    QStringList m_slLocalPortFile;
    QPointer<TfrmSetItem> m_frmSetItem;
    QPointer<QDialog> m_FunctionDialog;   // the function dialog while it is open
    std::unique_ptr<TIniOptions> m_IniOptions;
    std::unique_ptr<TSingleInstance> m_SingleInstance;
    TInstanceChannel *m_InstanceChannel = nullptr;   // owned by the view
    bool m_bCreateFailed = false;
    bool m_bBoxOwnerOnly = false;
    bool m_bSwitchHidden = false;
    bool m_bReadTimeoutPending = false;   // warning waits for the window to show
    // Escape ends the view only after this: a key pressed for a dialog
    // that has just closed itself is not meant for the view.
    QDeadlineTimer m_EscapeQuietUntil;
};
