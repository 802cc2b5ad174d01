// SPDX-License-Identifier: Apache-2.0
#pragma once

// The titles of one item's value rule as a read-only list model: row i is
// entry i, formatted only when a view asks for it. A SERIAL rule of 65,536
// values therefore costs what the rows on screen cost, not 65,536 strings.

#include "base/RuleValues.h"

#include <QAbstractListModel>
#include <QList>
#include <QSize>

class TRuleTitleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TRuleTitleModel(QObject *parent = nullptr);

    // Shows `rules` (a copy: a range or the file's own list); resets the
    // model, so views drop their selection, and forgets the row size.
    void SetRules(const TTagItemRuleValues &rules);
    const TTagItemRuleValues &Rules() const { return m_Rules; }

    // Rows whose titles are as wide as any: all rows of an explicit list
    // (it is as long as the scheme text that holds it), the first and last
    // rows of a range (its titles differ only in the number and millimetre
    // figure, which are widest at the ends).
    QList<int> WidestCandidateRows() const;

    // The size every row reports as its size hint; an invalid size lets
    // the view measure rows itself.
    void SetRowSize(QSize size);

    // Questions views asked about rows (data of any role) since the last
    // SetRules: a view that walks the whole rule shows up here.
    qint64 RowQuestions() const { return m_RowQuestions; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    TTagItemRuleValues m_Rules;
    QSize m_RowSize;
    mutable qint64 m_RowQuestions = 0;
};
