// SPDX-License-Identifier: Apache-2.0
#pragma once

// Raster lines to the printers' ESC/P subset: ESC @ reset, ESC * 39 bit
// images of 24-dot columns at 180 dpi, ESC J n feeds of n/180 inch, ESC $
// absolute positions in 1/60 inch, ESC r colour (0 black, 1 red) and FF.
//
// The page is cut into bands of 24 lines, one pass of the head. A band
// without ink becomes part of the next feed; blank stretches within a band
// are skipped with ESC $, so no run of zero columns is ever sent. Grey is
// dithered to one bit; an RGB page is separated into a black and a red pass.
// A page ends with FF on cut forms, or with feeds that add up to exactly
// the page length on continuous paper, so the next page starts at its top.
//
// Plain C++ over bytes: no Qt, no CUPS types, so that any front end (the
// CUPS raster filter, a printer application) can drive it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace print {

// How one raster line holds its pixels, left to right.
enum class TPixels {
    Ink1,    // 1 bit per pixel, most significant bit first, 1 = ink
    Ink8,    // 1 byte per pixel, 255 = full ink
    Grey8,   // 1 byte per pixel, 0 = black, 255 = white paper
    Rgb8,    // 3 bytes per pixel (red, green, blue), 255 = white paper
};

struct TPageSetup
{
    int Width = 0;            // pixels of a line (dots at 180 dpi)
    int Height = 0;           // lines of the page
    int Left = 0;             // dots from the paper's left edge to the first pixel
    int Top = 0;              // dots from the paper's top edge to the first line
    int PageLength = 0;       // dots, the paper's length; 0: Top + Height
    TPixels Pixels = TPixels::Grey8;
    bool Continuous = false;  // continuous paper: feed the page length, no FF
    bool RedInk = false;      // the printer has red ink: red of an RGB page prints red
};

class TEscpEncoder
{
public:
    // Receives the printer's bytes; false stops the encoder (writes fail).
    using TWrite = std::function<bool(const uint8_t *, size_t)>;

    static constexpr int kBandHeight = 24;
    static constexpr int kDotsPerPosition = 3;   // ESC $ counts 1/60 inch

    explicit TEscpEncoder(TWrite write);

    void StartJob();                          // ESC @
    void StartPage(const TPageSetup &setup);
    void AddLine(const uint8_t *pixels);      // the next line of the page
    void EndPage();                           // the rest of the page, then FF or the feed to its end
    // A cancelled job: the lines of the unfinished band are dropped, the
    // page ends as usual and the printer is reset for the next job.
    void CancelJob();
    void EndJob();

    bool Failed() const { return m_failed; }
    int LinesDone() const { return m_line; }

    // One bit of the ordered dither: true when a pixel of that darkness
    // (0 = paper, 255 = full ink) gets a dot at that place.
    static bool Dot(int darkness, int x, int y);

private:
    enum TInk { kBlack = 0, kRed = 1, kInks = 2 };

    void SetPixel(TInk ink, int x, int row);
    void FlushBand();
    void EmitPass(TInk ink);
    void EmitFeed(int dots);
    void Emit(std::initializer_list<uint8_t> bytes);
    void Flush();

    TWrite m_write;
    TPageSetup m_setup;
    std::vector<uint8_t> m_band[kInks];   // 3 bytes per column, top dot in the high bit
    bool m_bandInk[kInks] = {false, false};
    int m_bandRows = 0;
    int m_line = 0;          // lines received on this page
    int m_pendingFeed = 0;   // dots passed since the last feed sent
    int m_fed = 0;           // dots fed on this page
    int m_colour = -1;       // colour last selected; -1 unknown
    bool m_inPage = false;
    bool m_failed = false;
    std::vector<uint8_t> m_out;
};

} // namespace print
