// SPDX-License-Identifier: Apache-2.0
#pragma once

// The --json output of the commands: one compact JSON document and a line
// break.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

namespace CliJson {

void Print(QTextStream &out, const QJsonObject &document);
void Print(QTextStream &out, const QJsonArray &document);

// {"value": V, "title": T}, or null when `has` is false.
QJsonValue Value(bool has, int32_t value, const QString &title);

} // namespace CliJson
