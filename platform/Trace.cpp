// SPDX-License-Identifier: Apache-2.0
#include "platform/Trace.h"

// Debug messages are off by default: only warnings and worse pass unless
// QT_LOGGING_RULES says "printer.trace.debug=true".
Q_LOGGING_CATEGORY(lcTrace, "printer.trace", QtWarningMsg)
