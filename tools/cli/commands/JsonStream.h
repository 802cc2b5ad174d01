// SPDX-License-Identifier: Apache-2.0
#pragma once

// JSON text written piece by piece in exactly the layout of
// QJsonDocument::toJson(QJsonDocument::Indented), so that a document too
// large to hold in memory (a scheme of many wide value ranges) can be
// printed as it is walked. Scalars and small subtrees are formatted by Qt
// itself; this class only adds the brackets, commas and indentation around
// them.

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QTextStream;

class TJsonStream
{
public:
    explicit TJsonStream(QTextStream &out);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Name of the next member of the open object.
    void Key(const QString &key);
    // A scalar, or a whole object or array small enough to build.
    void Value(const QJsonValue &value);
    // `count` scalar elements of the open array, element i from `at(i)`;
    // formatted a bounded batch at a time.
    void Scalars(qsizetype count, const std::function<QJsonValue(qsizetype)> &at);
    // Ends the document (the line break after its closing bracket).
    void Finish();

    // `names` in the order a QJsonObject holding them writes its members.
    static QStringList MemberOrder(const QStringList &names);

private:
    struct TLevel
    {
        bool IsEmpty = true;
    };
    // Starts the next value: the comma and line of an element, nothing
    // after a key.
    void StartValue();
    void Begin(char bracket);
    void End(char bracket);
    void WriteScalarText(const QByteArray &text);
    QByteArray Indent(qsizetype level) const;

    QTextStream &m_Out;
    QVector<TLevel> m_Levels;
    bool m_AfterKey = false;
};
