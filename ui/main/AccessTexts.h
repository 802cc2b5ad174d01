// SPDX-License-Identifier: Apache-2.0
#pragma once

// Texts of the windows that the message table has no entry for: names read
// out by screen readers and the about box, in the program's language.

#include <QString>

namespace AccessTexts {

QString PortList();        // the port choice of the stand-alone mode
QString PageSwitch();      // the page switch button: "… %1" with the page's title
QString About();           // the about button and box caption
QString ProgramVersion();  // "… %1" with the program's version
QString Licence();         // the licence line
QString SchemeVersion();   // "… %1" with the scheme's driver and menu version
QString ItemList();        // the slots of the main view's page
QString ValueList();       // the value list of the item dialog

} // namespace AccessTexts
