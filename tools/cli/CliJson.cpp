// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliJson.h"

#include <QJsonDocument>

namespace CliJson {

// Writes a JSON object or array in compact form, where line breaks inside strings are escaped so
// that each document stays on one line, and builds value-and-title objects.
void Print(QTextStream &out, const QJsonObject &document)
{
    out << QJsonDocument(document).toJson(QJsonDocument::Compact) << '\n';
}

void Print(QTextStream &out, const QJsonArray &document)
{
    out << QJsonDocument(document).toJson(QJsonDocument::Compact) << '\n';
}

QJsonValue Value(bool has, int32_t value, const QString &title)
{
    // value and title are ignored in this case, so the caller may pass anything for them.
    if (!has)
        return QJsonValue::Null;
    return QJsonObject{{"value", value}, {"title", title}};
}

} // namespace CliJson
