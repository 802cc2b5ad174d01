// SPDX-License-Identifier: Apache-2.0
#pragma once

// Which dialog a clicked item of the main view opens: the first rule whose
// field equals its text (exact, case-sensitive) wins; an item that matches
// no rule opens the item setting dialog (TfrmSetItem).

#include "base/SchemeTypes.h"

#include <QString>
#include <QVector>

#include <functional>

class QDialog;
class QWidget;

namespace ItemDispatch {

enum class TMatchField { Icon, Name };

struct TRule
{
    TMatchField Field = TMatchField::Icon;
    QString Text;
    // Creates the dialog (not shown) with the given owner.
    std::function<QDialog *(QWidget *owner)> Create;
};

// The function-dialog rules in the order they are tried.
const QVector<TRule> &Rules();

// Index of the first rule that matches the item, or -1 (item setting dialog).
int FindRule(const QVector<TRule> &rules, const TSettingItem &item);

} // namespace ItemDispatch
