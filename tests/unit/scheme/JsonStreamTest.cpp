// SPDX-License-Identifier: Apache-2.0
// JSON written piece by piece: byte for byte what QJsonDocument writes in
// its indented layout, for nested, empty and long containers and for every
// kind of scalar and string escape.

#include "tools/cli/commands/JsonStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Cycles through seven strings that are hard to escape. The number added at the end makes each
// result different, and it turns the empty string into bare digits.
QString Awkward(int i)
{
    static const QString kinds[] = {
        QStringLiteral("plain"),
        QStringLiteral("quote \" and back\\slash"),
        QStringLiteral("tab\tnew\nline\rfeed\fbell\x01\x1f"),
        QString::fromUtf8("點 ü \xf0\x9f\x96\xa8"),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
        QString(),
        QStringLiteral("/slash, comma, \"quoted\", \\\","),
    };
    return kinds[i % 7] + QString::number(i);
}

QJsonObject Sample()
{
    QJsonArray many;
    for (int i = 0; i < 9000; ++i)
        many.append(Awkward(i));
    // The integers include the 32-bit minimum, 2^53, above which a double no longer holds every
    // integer, and the largest 64-bit value, which comes out right only if written as an integer.
    QJsonArray numbers;
    for (qint64 n : {qint64(0), qint64(-1), qint64(std::numeric_limits<int32_t>::min()),
                     qint64(1) << 53, std::numeric_limits<qint64>::max()})
        numbers.append(n);
    numbers.append(46371.380924155);
    numbers.append(-0.5);
    // The last member uses an awkward string as its name, so that names are escaped too. The
    // members are not listed in sorted order; QJsonObject sorts them itself.
    return QJsonObject{
        {"many", many},
        {"numbers", numbers},
        {"flags", QJsonArray{true, false, QJsonValue()}},
        {"empty object", QJsonObject()},
        {"empty array", QJsonArray()},
        {"nested", QJsonObject{{"b", QJsonArray{QJsonObject{{"x", 1}}, QJsonArray()}}, {"A", Awkward(2)}}},
        {Awkward(1), Awkward(3)},
    };
}

// Writes `value` through the stream: containers opened and closed by hand,
// long scalar arrays in batches, small subtrees whole where `whole` says.
void Write(TJsonStream &json, const QJsonValue &value, bool whole)
{
    // With `whole` set, containers skip both branches and reach Value in one piece, so the same
    // document tests two ways through the stream.
    if (value.isObject() && !whole) {
        const QJsonObject object = value.toObject();
        json.BeginObject();
        // The stream writes members in the order they are given, so they must be put in
        // QJsonDocument's order first.
        for (const QString &key : TJsonStream::MemberOrder(object.keys())) {
            json.Key(key);
            Write(json, object.value(key), whole);
        }
        json.EndObject();
    } else if (value.isArray() && !whole) {
        const QJsonArray array = value.toArray();
        json.BeginArray();
        // True for an empty array as well, so Scalars is also called with a count of 0.
        const bool scalars = std::none_of(array.begin(), array.end(),
                                          [](const QJsonValue &v) { return v.isObject() || v.isArray(); });
        if (scalars) {
            // Elements are fetched by index through the callback, so no second list has to be
            // built.
            json.Scalars(array.size(), [&array](qsizetype i) { return array.at(i); });
        } else {
            for (const QJsonValue &element : array)
                Write(json, element, whole);
        }
        json.EndArray();
    } else {
        json.Value(value);
    }
}

// The outermost object is opened and closed by hand in both modes; `wholeSubtrees` applies from
// its members down.
QByteArray Streamed(const QJsonObject &document, bool wholeSubtrees)
{
    QString text;
    {
        // Writer and text stream live in an inner scope, so the text is read only after both are
        // gone.
        QTextStream out(&text);
        TJsonStream json(out);
        json.BeginObject();
        for (const QString &key : TJsonStream::MemberOrder(document.keys())) {
            json.Key(key);
            Write(json, document.value(key), wholeSubtrees);
        }
        json.EndObject();
        // Comes after the outermost object is closed, as the last call on the stream.
        json.Finish();
    }
    return text.toUtf8();
}

} // namespace

TEST(JsonStream, WritesWhatQJsonDocumentWrites)
{
    const QJsonObject document = Sample();
    const QByteArray expected = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // Both modes must give the same bytes, so choosing one for a subtree never shows in the
    // output.
    EXPECT_EQ(Streamed(document, false), expected);
    EXPECT_EQ(Streamed(document, true), expected);
}

TEST(JsonStream, EmptyDocumentsAndMemberOrder)
{
    EXPECT_EQ(Streamed(QJsonObject(), false), QJsonDocument(QJsonObject()).toJson(QJsonDocument::Indented));
    // Names sort as text, not as numbers: "100" comes before "99", and "A" before "a". The
    // expected order is taken from QJsonObject itself.
    EXPECT_EQ(TJsonStream::MemberOrder({"b", "A", "a", "100", "99", "0"}),
              QJsonObject({{"b", 0}, {"A", 0}, {"a", 0}, {"100", 0}, {"99", 0}, {"0", 0}}).keys());
}
