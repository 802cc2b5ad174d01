// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/commands/JsonStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Elements formatted by one call of the Qt writer.
constexpr qsizetype kBatch = 4096;
// Indentation per level in Qt's own writer. ElementTexts cuts this many blanks off and Indent puts
// the same number back, so the value has to stay equal to Qt's.
constexpr int kIndentWidth = 4;

// The Indented text of a one-level array of scalars is "[", one line
// "    element," per element (the last without the comma), "]": string
// escapes keep every element on its own line.
QByteArrayList ElementTexts(const QJsonArray &batch)
{
    QByteArrayList lines = QJsonDocument(batch).toJson(QJsonDocument::Indented).split('\n');
    QByteArrayList elements;
    // For [1,2] the split gives "[", "    1,", "    2", "]" and an empty last piece. The batch
    // size stops the loop before "]", and an empty batch yields no elements.
    for (qsizetype i = 1; i + 1 < lines.size() && elements.size() < batch.size(); ++i) {
        QByteArray line = lines.at(i).mid(kIndentWidth);
        // A string element ends in its closing quote, so a comma at the end of the line can only
        // be the separator.
        if (line.endsWith(','))
            line.chop(1);
        elements.append(line);
    }
    return elements;
}

} // namespace

TJsonStream::TJsonStream(QTextStream &out) : m_Out(out) {}

QByteArray TJsonStream::Indent(qsizetype level) const
{
    return QByteArray(kIndentWidth * level, ' ');
}

void TJsonStream::StartValue()
{
    // Key() has already written the comma and indentation, so the value stays on the key's line.
    if (m_AfterKey) {
        m_AfterKey = false;
        return;
    }
    if (m_Levels.isEmpty())
        return;
    TLevel &level = m_Levels.last();
    // The line break goes before an element, not after it, because only then is it known that
    // another one follows and a comma is due.
    m_Out << (level.IsEmpty ? "" : ",\n") << Indent(m_Levels.size());
    level.IsEmpty = false;
}

void TJsonStream::Begin(char bracket)
{
    StartValue();
    m_Out << bracket << '\n';
    // Pushed after StartValue(), which must still see the enclosing level to place the bracket.
    m_Levels.append(TLevel());
}

void TJsonStream::End(char bracket)
{
    // Needs a matching Begin(). The level is popped first so that the bracket lines up with its
    // parent; an empty container gets no second line break after the one Begin() wrote.
    const TLevel level = m_Levels.takeLast();
    m_Out << (level.IsEmpty ? "" : "\n") << Indent(m_Levels.size()) << bracket;
}

void TJsonStream::BeginObject() { Begin('{'); }
void TJsonStream::EndObject() { End('}'); }
void TJsonStream::BeginArray() { Begin('['); }
void TJsonStream::EndArray() { End(']'); }

void TJsonStream::Key(const QString &key)
{
    StartValue();
    // A key is written as a string value is.
    WriteScalarText(ElementTexts(QJsonArray{key}).value(0));
    m_Out << ": ";
    m_AfterKey = true;
}

void TJsonStream::WriteScalarText(const QByteArray &text)
{
    m_Out << QString::fromUtf8(text);
}

void TJsonStream::Value(const QJsonValue &value)
{
    if (!value.isObject() && !value.isArray()) {
        Scalars(1, [&value](qsizetype) { return value; });
        return;
    }
    StartValue();
    QByteArray text = value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)
                                       : QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
    text.chop(1);   // the document's final line break
    // Line breaks inside strings are escaped, so this shifts layout lines only: at depth 2 each
    // later line gains 8 blanks.
    text.replace("\n", "\n" + Indent(m_Levels.size()));
    WriteScalarText(text);
}

void TJsonStream::Scalars(qsizetype count, const std::function<QJsonValue(qsizetype)> &at)
{
    for (qsizetype start = 0; start < count; start += kBatch) {
        QJsonArray batch;
        // The last batch may be short: 5000 elements are formatted as 4096 and then 904.
        for (qsizetype i = start; i < qMin(count, start + kBatch); ++i)
            batch.append(at(i));
        for (const QByteArray &element : ElementTexts(batch)) {
            StartValue();
            WriteScalarText(element);
        }
    }
}

void TJsonStream::Finish()
{
    m_Out << '\n';
}

QStringList TJsonStream::MemberOrder(const QStringList &names)
{
    QJsonObject object;
    // A null value still inserts the name, and a repeated name is listed once.
    for (const QString &name : names)
        object.insert(name, QJsonValue());
    QStringList order;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        order.append(it.key());
    return order;
}
