// SPDX-License-Identifier: Apache-2.0
#pragma once

// One item list of a scheme. A list may declare far more items than its
// file describes (up to 65,535); the items without a section of their own
// are all the same default item. Only items that differ from it are
// stored, so a list costs what its file holds, not what it declares.

#include "base/SettingItem.h"

#include <QHash>

#include <initializer_list>
#include <iterator>

class TItemList
{
public:
    TItemList() = default;
    explicit TItemList(int count, const TSettingItem &item = TSettingItem()) : m_Default(item), m_Count(count) {}
    TItemList(std::initializer_list<TSettingItem> items)
    {
        for (const TSettingItem &item : items)
            append(item);
    }

    int size() const { return m_Count; }
    int count() const { return m_Count; }
    bool isEmpty() const { return m_Count == 0; }

    const TSettingItem &at(int index) const
    {
        const auto found = m_Stored.constFind(index);
        return found == m_Stored.cend() ? m_Default : *found;
    }
    const TSettingItem &operator[](int index) const { return at(index); }

    // The item to change; an item that was the shared default gets a copy.
    TSettingItem &Edit(int index)
    {
        auto found = m_Stored.find(index);
        if (found == m_Stored.end())
            found = m_Stored.insert(index, m_Default);
        return *found;
    }

    // Applies `change` to every item: each stored one, and once to the
    // default item that all the others are.
    template <class Change>
    void EditAll(Change change)
    {
        for (TSettingItem &item : m_Stored)
            change(item);
        change(m_Default);
    }

    void append(const TSettingItem &item) { m_Stored.insert(m_Count++, item); }
    // `count` more items that are the list's default item.
    void AppendDefault(int count) { m_Count += count; }
    // The item every index without an item of its own stands for.
    void SetDefaultItem(const TSettingItem &item) { m_Default = item; }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TSettingItem;
        using difference_type = int;
        using pointer = const TSettingItem *;
        using reference = const TSettingItem &;

        const_iterator(const TItemList *list, int index) : m_List(list), m_Index(index) {}
        reference operator*() const { return m_List->at(m_Index); }
        pointer operator->() const { return &m_List->at(m_Index); }
        const_iterator &operator++()
        {
            ++m_Index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_Index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_Index == other.m_Index; }
        bool operator!=(const const_iterator &other) const { return m_Index != other.m_Index; }

    private:
        const TItemList *m_List;
        int m_Index;
    };

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_Count}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    QHash<int, TSettingItem> m_Stored;
    TSettingItem m_Default;
    int m_Count = 0;
};
