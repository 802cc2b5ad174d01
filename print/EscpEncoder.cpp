// SPDX-License-Identifier: Apache-2.0
#include "print/EscpEncoder.h"

#include <algorithm>

namespace print {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kMaxFeed = 255;
// A blank stretch this wide ends a bit image: ESC $ and a new ESC * header
// (9 bytes) cost less than the 3 zero bytes of each blank column.
constexpr int kMinGap = 6;

// 8x8 ordered-dither thresholds (Bayer), 0..63.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

bool ColumnBlank(const std::vector<uint8_t> &band, int x)
{
    const size_t i = size_t(x) * 3;
    return (band[i] | band[i + 1] | band[i + 2]) == 0;
}

} // namespace

TEscpEncoder::TEscpEncoder(TWrite write) : m_write(std::move(write)) {}

bool TEscpEncoder::Dot(int darkness, int x, int y)
{
    // Thresholds at the centres of 64 steps: 0 never prints, 255 always does.
    return darkness * 64 > (kBayer[y & 7][x & 7] * 2 + 1) * 255 / 2;
}

void TEscpEncoder::StartJob()
{
    Emit({kEsc, '@'});
    m_colour = -1;
    Flush();
}

void TEscpEncoder::StartPage(const TPageSetup &setup)
{
    m_setup = setup;
    m_setup.Width = std::max(0, setup.Width);
    m_setup.Height = std::max(0, setup.Height);
    for (auto &band : m_band)
        band.assign(size_t(m_setup.Width) * 3, 0);
    m_bandInk[kBlack] = m_bandInk[kRed] = false;
    m_bandRows = 0;
    m_line = 0;
    m_setup.Left = std::max(0, setup.Left);
    m_setup.Top = std::max(0, setup.Top);
    if (m_setup.PageLength <= 0)
        m_setup.PageLength = m_setup.Top + m_setup.Height;
    m_pendingFeed = m_setup.Top;
    m_fed = 0;
    m_inPage = true;
}

void TEscpEncoder::SetPixel(TInk ink, int x, int row)
{
    m_band[ink][size_t(x) * 3 + size_t(row / 8)] |= uint8_t(0x80 >> (row % 8));
    m_bandInk[ink] = true;
}

void TEscpEncoder::AddLine(const uint8_t *pixels)
{
    if (!m_inPage || m_line >= m_setup.Height)
        return;
    const int row = m_bandRows;
    const int y = m_line;
    for (int x = 0; x < m_setup.Width; ++x) {
        switch (m_setup.Pixels) {
        case TPixels::Ink1:
            // Whole bytes of paper are the common case: skip them at once.
            if (x % 8 == 0 && pixels[x / 8] == 0) {
                x += 7;
                break;
            }
            if (pixels[x / 8] & (0x80 >> (x % 8)))
                SetPixel(kBlack, x, row);
            break;
        case TPixels::Ink8:
            if (Dot(pixels[x], x, y))
                SetPixel(kBlack, x, row);
            break;
        case TPixels::Grey8:
            if (Dot(255 - pixels[x], x, y))
                SetPixel(kBlack, x, row);
            break;
        case TPixels::Rgb8: {
            const int r = pixels[3 * x], g = pixels[3 * x + 1], b = pixels[3 * x + 2];
            const int other = std::max(g, b);
            if (m_setup.RedInk && r > other) {
                // A reddish pixel: its red channel says how dark it is, the
                // gap to the other two how much of it is red ink.
                const int black = 255 - r;
                const int red = (r - other) * 255 / r;
                if (Dot(black, x, y))
                    SetPixel(kBlack, x, row);
                else if (Dot(red, x, y))
                    SetPixel(kRed, x, row);
            } else {
                const int grey = (r * 299 + g * 587 + b * 114) / 1000;
                if (Dot(255 - grey, x, y))
                    SetPixel(kBlack, x, row);
            }
            break;
        }
        }
    }
    ++m_line;
    if (++m_bandRows == kBandHeight)
        FlushBand();
}

void TEscpEncoder::FlushBand()
{
    if (m_bandInk[kBlack] || m_bandInk[kRed]) {
        EmitFeed(m_pendingFeed);
        m_pendingFeed = 0;
        for (TInk ink : {kBlack, kRed})
            if (m_bandInk[ink])
                EmitPass(ink);
        Flush();
    }
    m_pendingFeed += m_bandRows;
    for (auto &band : m_band)
        std::fill(band.begin(), band.end(), 0);
    m_bandInk[kBlack] = m_bandInk[kRed] = false;
    m_bandRows = 0;
}

// One pass of the head in one colour: each stretch of inked columns as a
// bit image at its own position.
void TEscpEncoder::EmitPass(TInk ink)
{
    if (m_colour != ink) {
        Emit({kEsc, 'r', uint8_t(ink)});
        m_colour = ink;
    }
    const std::vector<uint8_t> &band = m_band[ink];
    const int width = m_setup.Width;
    int x = 0;
    while (x < width) {
        while (x < width && ColumnBlank(band, x))
            ++x;
        if (x >= width)
            break;
        // Runs end at a gap of kMinGap blank columns or at the line's end.
        int end = x;
        int blank = 0;
        for (int c = x; c < width && blank < kMinGap; ++c) {
            if (ColumnBlank(band, c)) {
                ++blank;
            } else {
                blank = 0;
                end = c + 1;
            }
        }
        // Positions count whole 1/60 inch on the paper: the image starts at
        // the one at or left of its first inked column.
        const int onPaper = x + m_setup.Left;
        const int start = x - onPaper % kDotsPerPosition;
        const int position = (onPaper - onPaper % kDotsPerPosition) / kDotsPerPosition;
        const int columns = end - start;
        Emit({kEsc, '$', uint8_t(position & 0xFF), uint8_t(position >> 8)});
        Emit({kEsc, '*', 39, uint8_t(columns & 0xFF), uint8_t(columns >> 8)});
        // Blank columns left of the raster (when it starts within a 1/60
        // inch step) come first.
        m_out.insert(m_out.end(), size_t(std::max(0, -start)) * 3, 0);
        m_out.insert(m_out.end(), band.begin() + long(std::max(0, start)) * 3, band.begin() + long(end) * 3);
        x = end;
    }
    Emit({'\r'});
}

void TEscpEncoder::EmitFeed(int dots)
{
    m_fed += dots;
    while (dots > 0) {
        const int step = std::min(dots, kMaxFeed);
        Emit({kEsc, 'J', uint8_t(step)});
        dots -= step;
    }
}

void TEscpEncoder::EndPage()
{
    if (!m_inPage)
        return;
    if (m_bandRows > 0)
        FlushBand();
    if (m_setup.Continuous) {
        // The page's own length, whatever of it the raster covered.
        EmitFeed(m_setup.PageLength - m_fed);
    } else {
        Emit({'\f'});
    }
    m_pendingFeed = 0;
    m_inPage = false;
    Flush();
}

void TEscpEncoder::CancelJob()
{
    if (m_inPage) {
        for (auto &band : m_band)
            std::fill(band.begin(), band.end(), 0);
        m_bandInk[kBlack] = m_bandInk[kRed] = false;
        m_bandRows = 0;
        EndPage();
    }
    StartJob();
}

void TEscpEncoder::EndJob()
{
    if (m_inPage)
        EndPage();
    StartJob();
}

void TEscpEncoder::Emit(std::initializer_list<uint8_t> bytes)
{
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

void TEscpEncoder::Flush()
{
    if (m_out.empty())
        return;
    if (!m_failed && !m_write(m_out.data(), m_out.size()))
        m_failed = true;
    m_out.clear();
}

} // namespace print
