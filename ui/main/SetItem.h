// SPDX-License-Identifier: Apache-2.0
#pragma once

// The item setting dialog: shows one setting item, reads its current value
// from the printer, lets the user pick another one and writes it. Works on
// the item g_byPage / g_iItemIndex of g_SchemeOptions for g_strPrinterName.
// Maintenance items (icon "Ink...") get the picture layout; their actions
// belong to the maintenance guide.

#include "base/SchemeTypes.h"
#include "ui/main/SetItemRules.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TLinkLabel;
class TRuleTitleList;
class TUSBPrinterPort;
class TMaintenanceActions;
class IMaintenanceUser;
class IPortStatusReader;
struct TActionResult;

class TfrmSetItem : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSetItem(QWidget *parent = nullptr);
    ~TfrmSetItem() override;

    // Controls, named as the form names them (objectName too).
    QFrame *pnlTop = nullptr;
    QFrame *pnlType1 = nullptr;
    QGroupBox *rg1 = nullptr;
    QButtonGroup *rg1Buttons = nullptr;
    QFrame *pnlType2 = nullptr;
    QLabel *lbl1 = nullptr;
    TRuleTitleList *lst2 = nullptr;
    QFrame *pnlType3 = nullptr;
    QScrollArea *tsb3 = nullptr;
    QLabel *tsb3Picture = nullptr;
    QFrame *pnlInfo = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;
    TLinkLabel *lblWeb = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDefault = nullptr;
    QPushButton *btnInkset = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnClean = nullptr;

    int32_t ValueIndex() const { return m_iValueIndex; }
    SetItemRules::TShowMode ShowMode() const { return m_iShowMode; }
    bool HasSetPrinter() const { return m_bHasSetPrinter; }
    int32_t PrinterItemValue() const { return m_iPrinterItemValue; }
    // Index of the checked radio button, -1 when none is.
    int RadioIndex() const;

public slots:
    void rg1Click(int index);
    void lst2Click();
    void btnSetClick();
    void btnDefaultClick();
    void btnCancelClick();
    void lblWebClick();
    // The maintenance guide (MaintenanceGuide.cpp).
    void btnInksetClick();
    void btnCleanClick();
    void btnNextClick();
    void btnBackClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    void done(int result) override;

private:
    // Controls and layout (SetItem.cpp, SetItemLayout.cpp).
    void CreateControls();
    void CreateButtons();
    void FormCreate();
    void FormShow();
    void FormClose();
    void ArrangeLayout();
    void ArrangeRadio(const TTagItemRuleValues &rules);
    void ArrangePicture(const QString &shortName);
    void ArrangeList(const TTagItemRuleValues &rules);
    void SetOuterHeight(int outerHeight);
    int ValuePanelHeight() const;
    void PlaceControls();
    // Tab order as the controls are drawn, the focus on the value.
    void ArrangeFocus();

    // Values (SetItemValue.cpp).
    bool ReadCurrentValue();
    void ShowPrinterValue(int32_t value);
    void ClearChoice();
    bool PrinterReady(QString &portName);
    bool ChosenIndex(int &index) const;
    bool ChosenValue(int index, int32_t &value) const;
    bool SetChosenValue();
    // Sets the value and reads it back; true when the dialog is to close
    // (a plain item was set).
    bool WriteValue(int32_t value, int index);
    bool PrinterBusy();
    // After a group item's set (SetItemGroup.cpp).
    void OpenGroupDialog(const TSettingItem &item, int index);

    // The maintenance guide (MaintenanceGuide.cpp).
    void FormCreateMaintenance();
    void CancelMaintenanceThenClose();
    bool IsChangeItem() const;
    void CancelStartedGuideQuietly();
    void ShowGuideStep(int step);
    void EndMaintenanceAction(const TActionResult &result);
    TMaintenanceActions MaintenanceActions(IMaintenanceUser &user, IPortStatusReader &status);

    TSettingItem CurrentItem() const;

    int32_t m_iValueIndex = SetItemRules::kNoChoice;
    SetItemRules::TShowMode m_iShowMode = SetItemRules::smList;
    std::unique_ptr<TUSBPrinterPort> m_USBPort;
    bool m_bHasSetPrinter = false;
    int32_t m_iPrinterItemValue = 0;
    bool m_bUpdatingChoice = false;   // selection changed by the program, not the user
    bool m_bClosed = false;
    int m_iPictureHeight = 0;        // height of the maintenance picture, 0 without one

public:
    // Step of the change guide shown, 0 before the first.
    int m_count = 0;
    // Folder of the nozzle-check job files written when the dialog was made.
    QString JobFolder() const { return m_strJobFolder; }

private:
    QString m_strJobFolder;
};
