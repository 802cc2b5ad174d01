// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

// Splits text the way a comma-text list is read (the port setting, value
// rules): tokens end at commas and at blanks or other control characters;
// double quotes group a token and "" inside quotes stands for one quote;
// blanks around a comma belong to it, two commas in a row give an empty
// token and a comma at the very end adds a final empty token.
QStringList SplitCommaText(const QString &text);
