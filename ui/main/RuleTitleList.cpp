// SPDX-License-Identifier: Apache-2.0
#include "ui/main/RuleTitleList.h"

#include "ui/main/RuleTitleModel.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QItemSelectionModel>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Rows of a multi-selection list carry a check box that shows whether the
// row is selected.
class TSelectionCheckDelegate : public QStyledItemDelegate
{
public:
    // The view is both the delegate's parent, which deletes it, and the source of the selection
    // state it draws.
    explicit TSelectionCheckDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_pView(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option from the model first; the check box is then added on top,
        // since its state comes from the selection and not from the model's data.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_pView->selectionMode() != QAbstractItemView::MultiSelection || !m_pView->selectionModel())
            return;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = m_pView->selectionModel()->isSelected(index) ? Qt::Checked : Qt::Unchecked;
    }

private:
    QAbstractItemView *m_pView;
};

} // namespace

TRuleTitleList::TRuleTitleList(QWidget *parent)
    : QListView(parent), m_pModel(new TRuleTitleModel(this))
{
    // Without uniform sizes the view would measure every row of the rule.
    setUniformItemSizes(true);
    setModel(m_pModel);
    setItemDelegate(new TSelectionCheckDelegate(this));
}

// The base function is not virtual, so only calls made through TRuleTitleList get here. The check
// box changes the width a row needs, hence the new measurement.
void TRuleTitleList::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    QListView::setSelectionMode(mode);
    FitRowSize();
    viewport()->update();
}

void TRuleTitleList::SetRules(const TTagItemRuleValues &rules)
{
    // The model's reset drops the row size along with the selection, so the size must be measured
    // again afterwards.
    m_pModel->SetRules(rules);
    FitRowSize();
}

void TRuleTitleList::Clear()
{
    SetRules(TTagItemRuleValues());
}

void TRuleTitleList::FitRowSize()
{
    // Clearing comes first: while the model has a size, the delegate returns that as its hint
    // instead of measuring the title, and the old size would never change.
    m_pModel->SetRowSize(QSize());
    QStyleOptionViewItem option;
    // The view's item options: a protected member whose form changed in
    // Qt 6, hence here rather than in platform/widgets/QtWidgetsCompat.h.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    initViewItemOption(&option);
#else
    option = viewOptions();
#endif
    QSize widest;
    // expandedTo takes the larger width and height separately: 80x16 and 60x18 give 80x18. With no
    // rows the size stays invalid.
    for (int row : m_pModel->WidestCandidateRows())
        widest = widest.expandedTo(itemDelegate()->sizeHint(option, m_pModel->index(row)));
    m_pModel->SetRowSize(widest);
}

// The row size follows the font and the style sheet.
void TRuleTitleList::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitRowSize();
}

int TRuleTitleList::count() const
{
    return m_pModel->rowCount();
}

QString TRuleTitleList::text(int row) const
{
    return m_pModel->Rules().TitleAt(row);
}

int TRuleTitleList::currentRow() const
{
    return currentIndex().row();
}

void TRuleTitleList::setCurrentRow(int row)
{
    const QModelIndex index = m_pModel->index(row);
    if (!index.isValid()) {
        // NoUpdate clears only the current row; selected rows stay selected.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Only single selection clears the old selection outright; the command for the other modes
    // carries no Clear flag.
    const auto command = selectionMode() == SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                            : QItemSelectionModel::SelectCurrent;
    selectionModel()->setCurrentIndex(index, command);
    scrollTo(index);
}

// Current and selected are separate states: in a multi-selection list, clicking a selected row
// deselects it yet leaves it current, which gives -1 here.
int TRuleTitleList::selectedRow() const
{
    const int row = currentRow();
    return row >= 0 && isRowSelected(row) ? row : -1;
}

QList<int> TRuleTitleList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // The selection model promises no order for its indexes.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TRuleTitleList::isRowSelected(int row) const
{
    return selectionModel()->isSelected(m_pModel->index(row));
}

// Leaves the current row where it is; a row out of range is ignored.
void TRuleTitleList::setRowSelected(int row, bool selected)
{
    const QModelIndex index = m_pModel->index(row);
    if (index.isValid())
        selectionModel()->select(index, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}
