// SPDX-License-Identifier: Apache-2.0
#pragma once

// Fitting a text into a width: wrapped over at most a number of lines, the
// last line cut with an ellipsis when the rest does not fit.

#include <QString>

class QFont;

namespace TextFit {

// The text broken into lines of at most `width` pixels in `font` (at word
// boundaries, or anywhere in a word longer than the width and in scripts
// without blanks), joined by '\n'; at most `maxLines`, the last one elided.
QString Lines(const QString &text, const QFont &font, int width, int maxLines);

} // namespace TextFit
