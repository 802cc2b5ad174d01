// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "base/GlobalString.h"
#include "platform/Codepage.h"

#include <QByteArray>

#include <array>

// Runs a test under one locale: LC_ALL and LC_MESSAGES unset, LANG as
// given. Puts the environment, the code page and the message table back
// afterwards.
class TLanguageEnvironment
{
public:
    explicit TLanguageEnvironment(const char *lang) : m_Saved(g_GlobalString)
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            m_Had[i] = qEnvironmentVariableIsSet(kNames[i]);
            m_Old[i] = qgetenv(kNames[i]);
            qunsetenv(kNames[i]);
        }
        qputenv("LANG", lang);
    }
    ~TLanguageEnvironment()
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (m_Had[i])
                qputenv(kNames[i], m_Old[i]);
            else
                qunsetenv(kNames[i]);
        }
        g_GlobalString = m_Saved;
        Codepage::SetLanguage(m_Saved.Language);
    }
    TLanguageEnvironment(const TLanguageEnvironment &) = delete;
    TLanguageEnvironment &operator=(const TLanguageEnvironment &) = delete;

private:
    static constexpr std::array<const char *, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
    TGlobalString m_Saved;
    std::array<bool, 3> m_Had{};
    std::array<QByteArray, 3> m_Old;
};
