#include "ui/main/ItemDispatch.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace ItemDispatch;

namespace {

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

TEST(ItemDispatch, ItemsWithoutTheirDialogOpenTheItemSettingDialog)
{
    // Every rule present in the program must create a dialog; items of the
    // rows still to come fall through to the item setting dialog.
    const QVector<TRule> &rules = Rules();
    for (const TRule &rule : rules)
        EXPECT_TRUE(bool(rule.Create)) << rule.Text.toStdString();
    EXPECT_EQ(FindRule({}, Item("Ink_Dry", "Ink_Dry")), -1);
}
