// SPDX-License-Identifier: Apache-2.0
#include "ui/main/RuleTitleModel.h"

namespace {
// Rows measured at each end of a range.
constexpr int kRangeEndRows = 64;
} // namespace

TRuleTitleModel::TRuleTitleModel(QObject *parent) : QAbstractListModel(parent) {}

void TRuleTitleModel::SetRules(const TTagItemRuleValues &rules)
{
    beginResetModel();
    m_Rules = rules;
    // The old size was measured for the old titles. Until SetRowSize is called again, views
    // measure rows themselves.
    m_RowSize = QSize();
    m_RowQuestions = 0;
    endResetModel();
}

// Measures long serial ranges only at their ends: for 1000 rows these are 0 to 63 and 936 to 999.
// Up to 128 rows, or when the rule is no serial range, every row is a candidate, as any title may
// be the widest.
QList<int> TRuleTitleModel::WidestCandidateRows() const
{
    const int count = m_Rules.Count();
    QList<int> rows;
    if (!m_Rules.SerialRange() || count <= 2 * kRangeEndRows) {
        rows.reserve(count);
        for (int row = 0; row < count; ++row)
            rows.append(row);
        return rows;
    }
    for (int row = 0; row < kRangeEndRows; ++row)
        rows.append(row);
    for (int row = count - kRangeEndRows; row < count; ++row)
        rows.append(row);
    return rows;
}

void TRuleTitleModel::SetRowSize(QSize size)
{
    if (size == m_RowSize)
        return;
    m_RowSize = size;
    // Views keep one size for all rows; a layout change makes them ask again.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int TRuleTitleModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : m_Rules.Count();
}

QVariant TRuleTitleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rules.Count())
        return QVariant();
    ++m_RowQuestions;
    switch (role) {
    case Qt::DisplayRole:
        return m_Rules.TitleAt(index.row());
    case Qt::SizeHintRole:
        // An empty answer makes the delegate measure the title; a valid size spares it that for
        // every row.
        return m_RowSize.isValid() ? QVariant(m_RowSize) : QVariant();
    default:
        return QVariant();
    }
}
