// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QLoggingCategory>

// Debug trace of the program: off unless QT_LOGGING_RULES enables
// "printer.trace.debug=true". Never shown to the user.
Q_DECLARE_LOGGING_CATEGORY(lcTrace)

#define PS_TRACE(...) qCDebug(lcTrace, __VA_ARGS__)
