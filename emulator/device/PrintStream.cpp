// SPDX-License-Identifier: Apache-2.0
#include "device/PrintStream.h"

#include <cstdio>

namespace emu {
namespace {

constexpr int kLineFeed = 30;    // 1/6 inch at 180 dpi
constexpr int kCharacter = 18;   // 10 characters per inch
constexpr int kPositionUnit = 3; // ESC $ counts 1/60 inch

// Parameter bytes after the code byte of each escape the printer knows.
int ParameterCount(uint8_t code)
{
    switch (code) {
    case '@': return 0;
    case 'J': case 'r': return 1;
    case '$': return 2;
    case '*': return 3;
    default: return -1;
    }
}

std::string Hex(uint8_t b)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

} // namespace

// The answer covers only the current step, so a caller must ask again after each Take(). After the
// 1B of ESC * 39 2 0 it is 1 for the code byte, then 3 for the parameters, then 2 x 3 = 6 image
// bytes.
size_t TPrintStream::Wanted() const
{
    switch (m_step) {
    case TStep::Text: return 0;
    case TStep::Escape: return 1;
    case TStep::Parameters: return m_parametersWanted - m_parameters.size();
    case TStep::Image: return m_imageLeft;
    }
    return 0;
}

void TPrintStream::Take(const uint8_t *data, size_t size, TPaper &paper, const TNote &note)
{
    for (size_t i = 0; i < size; ++i)
        Byte(data[i], paper, note);
}

void TPrintStream::Byte(uint8_t b, TPaper &paper, const TNote &note)
{
    switch (m_step) {
    case TStep::Image:
        ImageByte(b, paper);
        return;
    case TStep::Escape: {
        m_code = b;
        const int count = ParameterCount(b);
        // Only the code byte is dropped, as the number of parameters is not known; the bytes after
        // it are read as text.
        if (count < 0) {
            note("unknown escape 1B " + Hex(b) + ", skipped");
            m_step = TStep::Text;
            return;
        }
        m_parameters.clear();
        m_parametersWanted = size_t(count);
        m_step = TStep::Parameters;
        // Must run here: the Parameters step compares only after storing a byte, so a count of 0
        // would not match there.
        if (count == 0)
            Command(paper, note);
        return;
    }
    case TStep::Parameters:
        m_parameters.push_back(b);
        if (m_parameters.size() == m_parametersWanted)
            Command(paper, note);
        return;
    case TStep::Text:
        break;
    }
    switch (b) {
    case 0x1B: m_step = TStep::Escape; break;
    case '\r': paper.Return(); break;
    case '\n': paper.Return(); paper.Feed(kLineFeed); break;
    case '\f': paper.FormFeed(); break;
    default:
        // Printable ASCII leaves no dots but uses the sheet and moves the head; other control
        // bytes are ignored.
        if (b >= 0x20 && b < 0x7F) {
            paper.Touch();
            paper.Advance(kCharacter);
        }
        break;
    }
}

void TPrintStream::Command(TPaper &paper, const TNote &note)
{
    // Set before the switch so that the bit-image case can still change it to Image.
    m_step = TStep::Text;
    const TBytes &p = m_parameters;
    switch (m_code) {
    case '@':
        m_colour = TPaper::kBlack;
        paper.Return();
        break;
    case 'J':
        // One unit is one dot at 180 dpi, so no scaling is needed; the head keeps its column.
        paper.Feed(p[0]);
        break;
    case 'r':
        if (p[0] > 1)
            note("colour " + std::to_string(p[0]) + " is not fitted, printing black");
        m_colour = p[0] == 1 ? TPaper::kRed : TPaper::kBlack;
        break;
    case '$':
        // Low byte first: parameters 60 and 0 give 60 x 3 = 180 dots, one inch from the left.
        paper.SetX((p[0] | p[1] << 8) * kPositionUnit);
        break;
    case '*': {
        const int mode = p[0];
        const size_t columns = size_t(p[1] | p[2] << 8);
        // 8-dot modes take one byte per column, 24-dot modes three; only
        // mode 39 (180 dpi across) is this printer's, the rest is skipped.
        m_columnBytes = mode >= 32 ? 3 : 1;
        m_printable = mode == 39;
        m_columnWidth = 1;
        if (!m_printable)
            note("bit image mode " + std::to_string(mode) + " is not supported, skipped");
        // Counted for unsupported modes too, so that their data is consumed instead of being read
        // as text or escapes. In mode 39, parameters 44 and 1 mean 300 columns, or 900 bytes.
        m_imageLeft = columns * size_t(m_columnBytes);
        m_column.clear();
        // An image of zero columns stays in Text; in the Image step the next byte would take the
        // unsigned counter below zero.
        if (m_imageLeft > 0)
            m_step = TStep::Image;
        break;
    }
    default:
        break;
    }
}

// Gathers bytes until a column is complete, which may span several Take() calls. Columns of a
// skipped mode still move the head one dot each, though nothing is drawn.
void TPrintStream::ImageByte(uint8_t b, TPaper &paper)
{
    m_column.push_back(b);
    --m_imageLeft;
    if (int(m_column.size()) == m_columnBytes) {
        if (m_printable) {
            // The top dot is the highest bit of the first byte: row 9 is bit 6 of the second byte.
            // Reading three bytes is within bounds because only mode 39 sets m_printable, and it
            // has three per column.
            bool dots[24];
            for (int r = 0; r < 24; ++r)
                dots[r] = (m_column[size_t(r / 8)] >> (7 - r % 8)) & 1;
            paper.Column(dots, 24, TPaper::TInk(m_colour));
        }
        paper.Advance(m_columnWidth);
        m_column.clear();
    }
    if (m_imageLeft == 0)
        m_step = TStep::Text;
}

} // namespace emu
