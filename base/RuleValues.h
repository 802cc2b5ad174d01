// SPDX-License-Identifier: Apache-2.0
#pragma once

// The value list of one setting item, as the rule parser leaves it.
//
// An ENUM rule keeps its value/title pairs. A SERIAL rule keeps only its
// range (Min, Step, count, DisplayAdd, mmMultiply, Title) and computes the
// value and title of an entry when asked, so an item of 65,536 values costs
// a few dozen bytes, not 65,536 strings.
//
// Use the index API:
//   Count()               number of entries
//   ValueAt(i)            value of entry i (0 when i is out of range)
//   TitleAt(i)            title of entry i (empty when i is out of range)
//   IndexOfValue(v)       last entry holding v, or -1
//
// RuleValue and RuleTitle stay as read-only views with the QVector calls
// (size, at, [], first, last, contains, indexOf, mid, iteration, comparison
// with and conversion to QVector) for code written against the two arrays;
// iterating them over a SERIAL rule formats every title, so prefer the
// index API where a list can be long.

#include <QString>
#include <QVector>

#include <cstdint>
#include <iterator>
#include <optional>

// A SERIAL rule: Count values Min, Min + Step, ...; the title of value v is
// the decimal text of v + DisplayAdd (wrapped to 32 bits), then Title, then,
// when |mmMultiply| > 0.001, a tab and " ( %.2fmm )" of v * mmMultiply with
// DecimalPoint as the separator.
struct TSerialRuleRange
{
    int64_t Min = 0;
    int64_t Step = 1;
    int64_t Count = 0;
    int64_t DisplayAdd = 0;
    double mmMultiply = 0.0;
    QString Title;
    QString DecimalPoint = QStringLiteral(".");

    bool operator==(const TSerialRuleRange &other) const = default;
};

class TTagItemRuleValues;

namespace RuleValuesDetail {

// Read-only view of one of the two parallel arrays. Views live inside their
// TTagItemRuleValues only; they cannot be copied out.
template<typename T, T (TTagItemRuleValues::*Entry)(int) const>
class TRuleArrayView
{
public:
    explicit TRuleArrayView(const TTagItemRuleValues *owner) : m_pOwner(owner) {}
    TRuleArrayView(const TRuleArrayView &) = delete;
    TRuleArrayView &operator=(const TRuleArrayView &) = delete;

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = T;
        const_iterator(const TRuleArrayView *view, qsizetype index) : m_pView(view), m_Index(index) {}
        T operator*() const { return m_pView->at(m_Index); }
        const_iterator &operator++() { ++m_Index; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++m_Index; return old; }
        bool operator==(const const_iterator &other) const { return m_Index == other.m_Index; }
        bool operator!=(const const_iterator &other) const { return m_Index != other.m_Index; }

    private:
        const TRuleArrayView *m_pView;
        qsizetype m_Index;
    };

    qsizetype size() const;
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return size() == 0; }
    const T at(qsizetype i) const { return (m_pOwner->*Entry)(int(i)); }
    const T operator[](qsizetype i) const { return at(i); }
    const T value(qsizetype i) const { return at(i); }
    const T first() const { return at(0); }
    const T last() const { return at(size() - 1); }
    const T constFirst() const { return first(); }
    const T constLast() const { return last(); }
    qsizetype indexOf(const T &wanted, qsizetype from = 0) const
    {
        for (qsizetype i = qMax<qsizetype>(from, 0); i < size(); ++i) {
            if (at(i) == wanted)
                return i;
        }
        return -1;
    }
    qsizetype lastIndexOf(const T &wanted) const
    {
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if (at(i) == wanted)
                return i;
        }
        return -1;
    }
    bool contains(const T &wanted) const { return indexOf(wanted) >= 0; }
    QVector<T> mid(qsizetype pos, qsizetype len = -1) const
    {
        QVector<T> part;
        const qsizetype end = len < 0 ? size() : qMin(size(), pos + len);
        for (qsizetype i = qMax<qsizetype>(pos, 0); i < end; ++i)
            part.append(at(i));
        return part;
    }
    QVector<T> toVector() const { return mid(0); }
    operator QVector<T>() const { return toVector(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    friend bool operator==(const TRuleArrayView &view, const QVector<T> &list)
    {
        if (view.size() != list.size())
            return false;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (view.at(i) != list.at(i))
                return false;
        }
        return true;
    }
    friend bool operator==(const QVector<T> &list, const TRuleArrayView &view) { return view == list; }
    friend bool operator==(const TRuleArrayView &a, const TRuleArrayView &b) { return a == b.toVector(); }
    friend bool operator!=(const TRuleArrayView &view, const QVector<T> &list) { return !(view == list); }
    friend bool operator!=(const QVector<T> &list, const TRuleArrayView &view) { return !(view == list); }

private:
    const TTagItemRuleValues *m_pOwner;
};

} // namespace RuleValuesDetail

class TTagItemRuleValues
{
public:
    TTagItemRuleValues() = default;
    TTagItemRuleValues(const TTagItemRuleValues &other);
    TTagItemRuleValues &operator=(const TTagItemRuleValues &other);

    // An explicit list; the shorter array is padded (value 0, empty title).
    static TTagItemRuleValues Enumerated(QVector<int32_t> values, QVector<QString> titles);
    // A computed range; Count is clamped to 0 .. INT32_MAX, Step to >= 1.
    static TTagItemRuleValues Serial(const TSerialRuleRange &range);

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    int32_t ValueAt(int index) const;
    QString TitleAt(int index) const;
    // The last entry holding the value (the one whose title counts), -1 when
    // no entry does.
    int IndexOfValue(int32_t value) const;
    // The range of a SERIAL rule; nullptr for an explicit list.
    const TSerialRuleRange *SerialRange() const { return m_Serial ? &*m_Serial : nullptr; }

    // Memory the list holds beyond the object itself (strings and arrays),
    // in bytes; used to keep a loaded scheme's cost in view.
    qsizetype HeldBytes() const;

    bool operator==(const TTagItemRuleValues &other) const;

    using TValueView = RuleValuesDetail::TRuleArrayView<int32_t, &TTagItemRuleValues::ValueAt>;
    using TTitleView = RuleValuesDetail::TRuleArrayView<QString, &TTagItemRuleValues::TitleAt>;
    // Read-only views of the two parallel arrays (see the top of this file).
    TValueView RuleValue{this};
    TTitleView RuleTitle{this};

private:
    QVector<int32_t> m_Values;   // explicit list
    QVector<QString> m_Titles;
    std::optional<TSerialRuleRange> m_Serial;
};

namespace RuleValuesDetail {
template<typename T, T (TTagItemRuleValues::*Entry)(int) const>
qsizetype TRuleArrayView<T, Entry>::size() const
{
    return m_pOwner->Count();
}
} // namespace RuleValuesDetail

// "%.2f" with the given decimal separator.
QString FormatDecimal2(double value, const QString &decimalPoint);
