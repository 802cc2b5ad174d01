// SPDX-License-Identifier: Apache-2.0
#pragma once

// The fixture of the GUI tests against an emulated RV-218 behind a queue of
// the private CUPS server: the shipped scheme (with 24 sensors on the
// advanced page) for the emulator, the same scheme with the test's edit
// for the program.

#include "EmulatedQueue.h"
#include "UiTestSupport.h"

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"
#include "ui/main/SetItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace uitest {

// The shipped RV-218 scheme, its text changed by `edit`, written as the
// UTF-16 file the driver installs.
inline QString WriteScheme(const QString &path, const std::function<void(QString &)> &edit)
{
    QFile source(testsupport::sourcePath(QStringLiteral("resources/drivers/3/RV-218_Settings.Dat")));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = source.readAll().mid(2);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), int(bytes.size() / 2));
    edit(text);
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return QString();
    target.write("\xFF\xFE");
    target.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return path;
}

// The sensors mask of the advanced page with 24 flags instead of 8.
inline void TwentyFourSensors(QString &text)
{
    QStringList entries;
    for (int i = 0; i < 24; ++i)
        entries.append(QStringLiteral("%1=Sensor %2").arg(i).arg(i + 1));
    const QString rule = entries.join(QStringLiteral("\\r"));
    const int section = text.indexOf(QStringLiteral("[AdvanceItem03]"));
    const int next = text.indexOf(QStringLiteral("\n["), section);
    QString body = text.mid(section, next - section);
    body.replace(QRegularExpression(QStringLiteral("Rule\\.(CN|CHT|EN|JP)=[^\\r\\n]*")),
                 QStringLiteral("Rule.\\1=") + rule);
    text.replace(section, next - section, body);
}

class EmulatorGuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        m_Queue = QStringLiteral("ui-emu-%1").arg(QCoreApplication::applicationPid());
    }

    // Emulator on the scheme with 24 sensors; the program on `programEdit`
    // of the same scheme.
    bool Start(const QStringList &faults = {},
               const std::function<void(QString &)> &programEdit = [](QString &) {})
    {
        const QString emulatorScheme =
            WriteScheme(m_Printer.Folder() + QStringLiteral("/printer.Dat"), TwentyFourSensors);
        const QString programScheme =
            WriteScheme(m_Printer.Folder() + QStringLiteral("/program.Dat"), [&](QString &text) {
                TwentyFourSensors(text);
                programEdit(text);
            });
        QString why;
        if (emulatorScheme.isEmpty() || programScheme.isEmpty()
            || !m_Printer.Start(m_Queue, emulatorScheme, faults, why)) {
            m_Why = why;
            return false;
        }
        LoadScheme(programScheme);
        ResetState(m_Queue, 0);
        return true;
    }

    std::unique_ptr<TfrmSetItem> OpenItem(uint8_t page, int index)
    {
        g_byPage = page;
        g_iItemIndex = index;
        auto dialog = std::make_unique<TfrmSetItem>();
        dialog->show();
        return dialog;
    }

    QString m_Queue;
    QString m_Why;
    TMessageRecorder m_Boxes;
    TEmulatedQueue m_Printer;
};

#define START_OR_SKIP(...)                                                                     \
    if (!Start(__VA_ARGS__))                                                                   \
    GTEST_SKIP() << m_Why.toStdString()

inline QByteArray Frame(const char *hex)
{
    return QByteArray::fromHex(hex);
}


} // namespace uitest
