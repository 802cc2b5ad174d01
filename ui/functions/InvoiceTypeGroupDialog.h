// SPDX-License-Identifier: Apache-2.0
#pragma once

// The invoice-type group dialog: top of form, the height of an opened
// booklet page (measured by the printer on request), left margin and copy
// mode of a card or certificate-booklet document type, read when shown and
// set in one stream. One instance serves the whole run; the item dialog
// arranges its panels for the chosen document type (ArrangeForValue) and
// shows it modally with that type's title as caption.

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmWaiting;

class TfrmInvoiceType_SetGruop : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInvoiceType_SetGruop(QWidget *parent = nullptr);
    ~TfrmInvoiceType_SetGruop() override;

    // Panels for document-type value s: 3 (card) without the height panel,
    // 4 (booklet) with it; larger values keep the panels as they are.
    void ArrangeForValue(int s);

    // Outer window size (frame included).
    QSize OuterSize() const;
    // The waiting window while a measurement runs, else nullptr.
    TfrmWaiting *WaitingWindow() const { return waitDlg1; }

    QFrame *pnlItem1 = nullptr;
    QLabel *lblName1 = nullptr;
    QListWidget *lst1 = nullptr;
    QFrame *pnlItem2 = nullptr;
    QLabel *lblName2 = nullptr;
    QLineEdit *medt1 = nullptr;
    QLabel *lbl1 = nullptr;
    QPushButton *btnDetect = nullptr;
    QFrame *pnlItem3 = nullptr;
    QLabel *lblName3 = nullptr;
    QListWidget *lst3 = nullptr;
    QFrame *pnlItem4 = nullptr;
    QLabel *lblName4 = nullptr;
    QListWidget *lst4 = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnRead = nullptr;

public slots:
    void btnReadClick();
    void btnDetectClick();
    void btnSetClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetClientWidth(int width);
    void CreateControls();
    void CreateHeightPanel();
    void CreateButtons();
    void FormCreate();
    void FormShow();
    void FillLists();
    void PlaceControls();
    bool medt1KeyPress(int key, const QString &text) const;
    void WaitForMeasurement();
    bool ReadyForAction();

    TfrmWaiting *waitDlg1 = nullptr;
    // The height the printer reported (read or measured), in its own units:
    // sent as it is while the height field still shows it.
    int m_iHeightUnits = -1;
};
