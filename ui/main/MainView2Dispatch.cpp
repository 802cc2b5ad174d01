// SPDX-License-Identifier: Apache-2.0
// Opening the dialog of a clicked item and switching pages.

#include "ui/main/MainView2.h"

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/ItemDispatch.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/SetItem.h"

#include <QDialog>
#include <QPushButton>
#include <QVariant>

namespace {
// Longer than a key's auto-repeat delay and a quick second press.
constexpr int kEscapeQuietMs = 700;
} // namespace

void TfrmMainView2::btnModeClick()
{
    uint8_t next = 0;
    if (!MainViewGeometry::NextPage(g_byPage, next))
        return;   // the cycle knows only 100, 99 and 0
    TExchangeGuard guard(this);
    g_byPage = next;
    // The advanced page has no way back: the user closes the window. Hidden
    // before the page is built, so that its height leaves no room for it.
    if (g_byPage == PageCode::Advance)
        HideSwitch();
    BuildPageButtons(false);
}

void TfrmMainView2::btnClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // Held over the dialog and the page read after it: a close of the main
    // view requested meanwhile waits until both are done.
    TExchangeGuard guard(this);
    hide();
    g_iItemIndex = button->property("Tag").toInt() - 1;
    TSettingItem item;
    g_SchemeOptions->GetItem(g_byPage, g_iItemIndex, item);
    OpenItemDialog(item);
    show();
    // Back with the focus where it was, on the item's button: the window
    // manager may not give it to a window shown again.
    activateWindow();
    m_EscapeQuietUntil.setRemainingTime(kEscapeQuietMs);
}

// Dialogs are created on demand, shown modally and freed on return.
void TfrmMainView2::OpenItemDialog(const TSettingItem &item)
{
    const QVector<ItemDispatch::TRule> &rules = ItemDispatch::Rules();
    const int rule = ItemDispatch::FindRule(rules, item);
    if (rule >= 0) {
        m_FunctionDialog = rules.at(rule).Create(this);
        m_FunctionDialog->exec();
        delete m_FunctionDialog;
        return;
    }
    m_frmSetItem = new TfrmSetItem(this);
    m_frmSetItem->exec();
    delete m_frmSetItem;
    // Values may have changed: read the page again.
    BuildPageButtons(false);
}
