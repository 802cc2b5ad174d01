// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// A PPD for a test queue: the make and model `makeAndModel` (as an
// installed driver names it, e.g. "Quillory RV-218"), RAW jobs passed on
// unfiltered.
QByteArray RawQueuePpd(const QString &makeAndModel);

} // namespace testsupport
