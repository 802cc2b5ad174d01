// SPDX-License-Identifier: Apache-2.0
#pragma once

// The group item dialog: the items of one sub-group page side by side (up
// to eight, each a labelled list of its value titles) with the printer's
// current values preselected; Set sends every chosen value to the USB
// printer in one stream. One instance serves the whole run: each use calls
// SetParameters and shows it modally.

#include <QDialog>

#include <array>
#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TRuleTitleList;

class TFormSetGroupItem : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSetGroupItem(QWidget *parent = nullptr);

    static constexpr int kPanels = 8;

    // Caption and page of the next display. A sub-group outside 1..64 shows
    // the error box "SubGroup out of index: %d" and returns false; the
    // dialog must then not be shown.
    bool SetParameters(const QString &strCaption, int iSubGroup);

    uint8_t Page() const { return m_pm; }
    int m_iItems = 0;   // items on the page, set at each display

    // Outer window size (frame included), as the layout rules give it.
    QSize OuterSize() const;

    QFrame *pnlBottom = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnCancel = nullptr;
    QFrame *pnl3 = nullptr;
    std::array<QFrame *, kPanels> pnlItem{};
    std::array<QLabel *, kPanels> lblName{};
    std::array<TRuleTitleList *, kPanels> lst{};
    QFrame *pnl4 = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;

public slots:
    void btnSetClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreatePanels();
    void FormCreate();
    void FormShow();
    void SizeWindow();
    void FillPanels();
    void ReadGroupValues();
    void SelectRuleValue(TRuleTitleList *list, int itemIndex, int32_t value);
    void PlaceControls();

    uint8_t m_pm = 0;
};
