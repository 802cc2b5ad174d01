// SPDX-License-Identifier: Apache-2.0
#pragma once

// A list of the titles of one item's value rule. It is a list view over a
// TRuleTitleModel with rows of one size, so the view formats only the rows
// it paints and never walks the whole rule. It offers the row calls of a
// list widget that the dialogs use (count, currentRow, setCurrentRow, ...).

#include <QListView>

class TRuleTitleModel;
class TTagItemRuleValues;

class TRuleTitleList : public QListView
{
    Q_OBJECT

public:
    explicit TRuleTitleList(QWidget *parent = nullptr);

    // Shows the titles of `rules`; nothing is selected or current afterwards.
    void SetRules(const TTagItemRuleValues &rules);

    // A multi-selection list (a bit mask) shows a check box on every row,
    // checked when the row is selected: a click visibly toggles a flag.
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void Clear();
    const TRuleTitleModel &Model() const { return *m_pModel; }

    int count() const;
    QString text(int row) const;
    // -1 when no row is current.
    int currentRow() const;
    // Makes `row` current and selects it (alone in single selection) and
    // scrolls it into view; -1 or a row out of range clears the current row.
    void setCurrentRow(int row);
    // The current row when it is selected, else -1.
    int selectedRow() const;
    // Selected rows in ascending order.
    QList<int> selectedRows() const;
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);

protected:
    void changeEvent(QEvent *event) override;

private:
    // One row size for the whole list: the widest of the rows that can be
    // widest, so that no title is cut.
    void FitRowSize();

    TRuleTitleModel *m_pModel;
};
