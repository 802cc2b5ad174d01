// SPDX-License-Identifier: Apache-2.0
// The calls of Qt Core whose form differs between Qt 5.15 and Qt 6, behind
// one name each, so that the code reads the same for both (Qt Gui and
// Widgets: platform/widgets/QtWidgetsCompat.h).
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QtGlobal>

#include <functional>

namespace QtCompat {

// A list of count copies of value (Qt 6: the QList(count, value)
// constructor, which Qt 5's QList lacks).
template <typename List, typename Value>
List Filled(qsizetype count, const Value &value)
{
    List list;
    list.reserve(int(count));
    for (qsizetype i = 0; i < count; ++i)
        list.append(value);
    return list;
}

// A process that runs a function in the child between fork and exec
// (Qt 6: QProcess::setChildProcessModifier; Qt 5: the setupChildProcess
// override).
class TProcess : public QProcess
{
public:
    void SetChildProcessModifier(const std::function<void()> &modifier)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        setChildProcessModifier(modifier);
#else
        m_Modifier = modifier;
#endif
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
protected:
    void setupChildProcess() override
    {
        if (m_Modifier)
            m_Modifier();
    }

private:
    std::function<void()> m_Modifier;
#endif
};

// The parser's help text, also before any application object exists (Qt 6
// then names the program by a placeholder; Qt 5 reads the program name from
// the application object, so one is made for the moment of the call).
inline QString HelpText(const QCommandLineParser &parser)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (!QCoreApplication::instance()) {
        int argc = 1;
        char name[] = "printer-settings";
        char *argv[] = {name, nullptr};
        const QCoreApplication app(argc, argv);
        return parser.helpText();
    }
#endif
    return parser.helpText();
}

} // namespace QtCompat
