// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "platform/Codepage.h"

#include <QByteArray>

#include <cstdlib>

// Sets the code-page language (and optionally the override) for one test
// and restores the English default and a clean environment afterwards.
class TCodepageScope
{
public:
    explicit TCodepageScope(TProgramLanguage language, const char *overrideName = nullptr)
    {
        Codepage::SetLanguage(language);
        if (overrideName)
            setenv("PRINTER_SETTINGS_CODEPAGE", overrideName, 1);
        else
            unsetenv("PRINTER_SETTINGS_CODEPAGE");
    }
    ~TCodepageScope()
    {
        unsetenv("PRINTER_SETTINGS_CODEPAGE");
        Codepage::SetLanguage(plEN);
    }
    TCodepageScope(const TCodepageScope &) = delete;
    TCodepageScope &operator=(const TCodepageScope &) = delete;
};
