// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace emu {

// The paper in the printer, at 180 dpi: dots land on the sheet under the
// head; a sheet leaves the printer by a form feed or by feeding past its
// length (the next one then starts at its top), and is written as
// pages/page-NNNN.png (white paper, black and red dots; the image's top-left
// pixel is the paper's top-left corner). The sheet stays where it is
// between jobs, as paper does.
class TPaper
{
public:
    enum TInk : uint8_t { kNone = 0, kBlack = 1, kRed = 2 };
    using TNote = std::function<void(const std::string &)>;

    // folder: where pages/ goes; empty writes no images.
    TPaper(int widthDots, int lengthDots, std::string folder, TNote note);

    int X() const { return m_x; }
    void SetX(int x) { m_x = x; }
    void Return() { m_x = 0; }
    void Feed(int dots);
    void FormFeed();
    // A column of the head at the current position, top dot first.
    void Column(const bool *dots, int count, TInk ink);
    // The head moves right; far beyond any paper it stays put.
    void Advance(int dots) { m_x = m_x > kFarRight - dots ? kFarRight : m_x + dots; }
    // Something was printed (also text, which the page image leaves out).
    void Touch() { m_used = true; }
    // Ejects a sheet that holds anything (the emulator ends).
    void Finish();

    int PagesOut() const { return m_pages; }

    static constexpr int kFarRight = 1 << 24;

private:
    void Eject();
    bool WritePng(const std::string &path) const;

    int m_width;
    int m_length;
    std::string m_folder;
    TNote m_note;
    std::vector<uint8_t> m_sheet;
    int m_x = 0;
    int m_y = 0;
    bool m_used = false;
    int m_pages = 0;
};

} // namespace emu
