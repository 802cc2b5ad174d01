// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"
#include "device/Paper.h"

#include <functional>
#include <string>

namespace emu {

// The printer's reading of print data, one per connection (a command may
// arrive in pieces): ESC @ reset, ESC * bit images (mode 39: 24-dot columns
// at 180 dpi), ESC J n feeds of n/180 inch, ESC $ absolute positions in
// 1/60 inch, ESC r colour (0 black, 1 red), CR, LF (1/6 inch), FF, and text
// at 10 characters per inch, which the page image leaves blank. An escape it
// does not know is noted and skipped with its code byte.
class TPrintStream
{
public:
    using TNote = std::function<void(const std::string &)>;

    // Bytes that belong to the command under way and must reach Take()
    // unread by anyone else (bit-image data may hold any byte, 1B too).
    size_t Wanted() const;
    void Take(const uint8_t *data, size_t size, TPaper &paper, const TNote &note);

private:
    enum class TStep { Text, Escape, Parameters, Image };

    void Byte(uint8_t b, TPaper &paper, const TNote &note);
    void Command(TPaper &paper, const TNote &note);
    void ImageByte(uint8_t b, TPaper &paper);

    TStep m_step = TStep::Text;
    uint8_t m_code = 0;
    TBytes m_parameters;
    size_t m_parametersWanted = 0;
    size_t m_imageLeft = 0;       // data bytes of the bit image still to come
    int m_columnBytes = 3;        // bytes per column of the image's mode
    int m_columnWidth = 1;        // dots the head moves per column
    bool m_printable = true;      // the image's mode is the 24-dot one
    TBytes m_column;
    int m_colour = TPaper::kBlack;
};

} // namespace emu
