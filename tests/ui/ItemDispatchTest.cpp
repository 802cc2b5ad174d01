// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ItemDispatch.h"

#include <QDialog>

#include <memory>

#include <gtest/gtest.h>

using namespace ItemDispatch;

namespace {

// Sets just the two fields that a rule can compare, Name and Icon; the rest keep their defaults.
TSettingItem Item(const char *name, const char *icon)
{
    TSettingItem item;
    item.Name = QString::fromUtf8(name);
    item.Icon = QString::fromUtf8(icon);
    return item;
}

// The full table of function dialogs, in the order the main view tries it.
QVector<TRule> FunctionDialogTable()
{
    // FindRule returns a row number and creates nothing, so these rows need no real dialog.
    const auto none = [](QWidget *) -> QDialog * { return nullptr; };
    return {
        {TMatchField::Icon, QStringLiteral("Ink_Adjust"), none},
        {TMatchField::Name, QStringLiteral("Ink_Inquiry"), none},
        {TMatchField::Name, QStringLiteral("Ink_Dry"), none},
        {TMatchField::Name, QStringLiteral("NormalSet"), none},
        {TMatchField::Name, QStringLiteral("Ink_Timer"), none},
        {TMatchField::Name, QStringLiteral("Ink_Lock"), none},
        {TMatchField::Icon, QStringLiteral("Ink_Horizontal"), none},
    };
}

} // namespace

TEST(ItemDispatch, FirstMatchingRuleWinsByIconOrName)
{
    const QVector<TRule> table = FunctionDialogTable();
    // `rule` is the expected row in the table, -1 for no match. Example: name "Ink_Dry" with icon
    // "INK_DRY" fails row 0, whose icon differs, fails row 1 and matches row 2 by name.
    const struct { const char *name; const char *icon; int rule; } cases[] = {
        {"Ink_Adjust", "Ink_Adjust", 0},
        {"Anything", "Ink_Adjust", 0},
        // Icon rules come first: an Ink_Dry item with the Ink_Adjust icon is an alignment.
        {"Ink_Dry", "Ink_Adjust", 0},
        {"Ink_Inquiry", "Ink_Inquiry", 1},
        {"Ink_Dry", "INK_DRY", 2},
        {"NormalSet", "100_SETTINGS", 3},
        {"Ink_Timer", "Ink_Timer", 4},
        {"Ink_Lock", "Ink_Lock", 5},
        {"Ink_Vertical", "Ink_Horizontal", 6},
        // Exact, case-sensitive comparison; everything else: item setting dialog.
        {"ink_dry", "Ink_Dry", -1},
        {"Ink_Adjust", "INK_ADJUST", -1},
        {"Ink_Clean", "Ink_Clean", -1},
        {"Line spacing", "01_LINE_SPACING", -1},
        {"", "", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindRule(table, Item(c.name, c.icon)), c.rule) << c.name << " / " << c.icon;
}

TEST(ItemDispatch, ProgramTableCreatesEachFunctionDialog)
{
    // Here the program's own table is used, and the class name of the created dialog shows which
    // row was taken. "Ink_Dry" with the icon "Ink_Adjust" gives TfrmInkSet because the icon row
    // stands before the name row.
    const struct { const char *name; const char *icon; const char *dialog; } cases[] = {
        {"Ink_Adjust", "Ink_Adjust", "TfrmInkSet"},
        {"Ink_Dry", "Ink_Adjust", "TfrmInkSet"},
        {"Ink_Inquiry", "99_MAINTENANCE", "TInquiry"},
        {"Ink_Dry", "Ink_Dry", "TInkDry"},
        {"NormalSet", "100_SETTINGS", "TNormalSet"},
        {"Ink_Timer", "Ink_Timer", "TTime"},
        {"Ink_Lock", "03_FORM_LOCK", "TLock"},
        {"Ink_Horizontal2", "Ink_Horizontal", "THorizontal"},
        {"Ink_Lock", "Ink_Horizontal", "TLock"},   // the Name row comes first
    };
    const QVector<TRule> &rules = Rules();
    // The same seven rows as in the table above; a new row has to be added to both, and its
    // position decides which items it takes.
    ASSERT_EQ(rules.size(), 7);
    for (const auto &c : cases) {
        const int rule = FindRule(rules, Item(c.name, c.icon));
        // A result of -1 must not reach rules.at().
        ASSERT_GE(rule, 0) << c.name;
        // Created without a parent, so the unique_ptr is the sole owner and each dialog is
        // destroyed before the next is made.
        std::unique_ptr<QDialog> dialog(rules.at(rule).Create(nullptr));
        ASSERT_TRUE(dialog) << c.name;
        // className() gives the class that the meta-object belongs to, so a dialog must carry its
        // own Q_OBJECT to be told apart from its base.
        EXPECT_STREQ(dialog->metaObject()->className(), c.dialog) << c.name << " / " << c.icon;
    }
    EXPECT_EQ(FindRule(rules, Item("Ink_Clean", "Ink_Clean")), -1);
}
