// SPDX-License-Identifier: Apache-2.0
#pragma once

// The local settings file beside the program: which ports the main view
// offers without a driver scheme, and which scheme file it then loads.
// The program only reads it.

#include <QString>

class TIniFile;

class TIniOptions
{
public:
    // Runs LoadSettings when the file exists; otherwise changes nothing.
    void LoadFromFile(const QString &fileName);
    // Reads "LocalPorts" and "DefaultScheme" of section "Settings" with their
    // defaults; does nothing without an INI object.
    void LoadSettings(const TIniFile *ini);

    QString SettingsLocalPorts() const { return FSettingsLocalPorts; }
    void SetSettingsLocalPorts(const QString &value) { FSettingsLocalPorts = value; }
    QString SettingsDefaultScheme() const { return FSettingsDefaultScheme; }
    void SetSettingsDefaultScheme(const QString &value) { FSettingsDefaultScheme = value; }

    // The program's own path with the extension ".ini"
    // (<folder of the executable>/printer-settings.ini).
    static QString ProgramIniFileName();

private:
    QString FSettingsLocalPorts;
    QString FSettingsDefaultScheme;
};
