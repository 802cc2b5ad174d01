// SPDX-License-Identifier: Apache-2.0
#pragma once

// A queue's state and ink levels as the user reads them, in the program's
// language: "Idle", "Stopped – off line, ink low", "Black 80 %, Red 35 %".

#include "platform/Spooler.h"

#include <QString>

namespace QueueStateText {

// The state, then the state reasons CUPS keeps (the known ones in words,
// others as CUPS names them, without the severity suffix), then "not
// accepting jobs" when the queue rejects jobs, then, for a stopped queue,
// its state message (why it stopped).
QString State(const TQueueInfo &queue);
// Each marker with its level ("?" when CUPS does not know it); empty for a
// queue without markers.
QString Ink(const QVector<TMarkerLevel> &markers);

} // namespace QueueStateText
