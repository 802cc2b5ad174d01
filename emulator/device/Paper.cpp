// SPDX-License-Identifier: Apache-2.0
#include "device/Paper.h"

#include <zlib.h>

#include <cstdio>
#include <sys/stat.h>

namespace emu {
namespace {

void PutBig32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// The CRC covers the type and the data but not the length, so start is taken only after the length
// has been appended.
void Chunk(std::vector<uint8_t> &png, const char *type, const std::vector<uint8_t> &data)
{
    PutBig32(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + start, uInt(png.size() - start));
    PutBig32(png, uint32_t(crc));
}

} // namespace

TPaper::TPaper(int widthDots, int lengthDots, std::string folder, TNote note)
    : m_width(widthDots), m_length(lengthDots), m_folder(std::move(folder)), m_note(std::move(note)),
      m_sheet(size_t(widthDots) * size_t(lengthDots), kNone)
{
}

// What goes past the bottom carries over to the next sheet: on a 2105-dot sheet, a feed of 30 from
// row 2100 ejects it and leaves the head at row 25. The loop lets one feed run through several
// short sheets.
void TPaper::Feed(int dots)
{
    m_y += dots;
    m_used = true;
    while (m_y >= m_length) {
        m_y -= m_length;
        Eject();
    }
}

void TPaper::FormFeed()
{
    m_x = 0;
    // A form feed at the top of a fresh sheet moves nothing.
    if (m_used)
        Eject();
    // Reset even when nothing was ejected, since Feed() can leave an unused sheet part way down.
    m_y = 0;
}

// Draws at the head without moving it; the caller advances afterwards. Even a column beside the
// paper marks the sheet as used, so it will be ejected.
void TPaper::Column(const bool *dots, int count, TInk ink)
{
    m_used = true;
    if (m_x < 0 || m_x >= m_width)
        return;
    // Dots below the bottom edge are dropped, not carried to the next sheet: at row 2100 of 2105,
    // only the first 5 of 24 can land.
    for (int r = 0; r < count; ++r) {
        const int y = m_y + r;
        if (!dots[r] || y >= m_length)
            continue;
        uint8_t &dot = m_sheet[size_t(y) * size_t(m_width) + size_t(m_x)];
        // Red printed over black stays black.
        if (dot != kBlack)
            dot = ink;
    }
}

void TPaper::Finish()
{
    if (m_used)
        Eject();
}

// Counts and notes the page even when no image is written or writing fails. The head position is
// left to the callers, because Feed() keeps its remainder while FormFeed() goes to the top.
void TPaper::Eject()
{
    ++m_pages;
    char name[32];
    std::snprintf(name, sizeof name, "page-%04d.png", m_pages);
    if (!m_folder.empty()) {
        const std::string folder = m_folder + "/pages";
        ::mkdir(folder.c_str(), 0755);
        if (!WritePng(folder + "/" + name))
            std::fprintf(stderr, "printer-emulator: cannot write %s/%s\n", folder.c_str(), name);
    }
    m_note("page " + std::to_string(m_pages) + ": " + std::to_string(m_width) + " x " + std::to_string(m_length)
           + " dots");
    std::fill(m_sheet.begin(), m_sheet.end(), kNone);
    m_used = false;
}

// An 8-bit palette PNG: white, black, red.
bool TPaper::WritePng(const std::string &path) const
{
    std::vector<uint8_t> raw;
    raw.reserve(size_t(m_length) * size_t(m_width + 1));
    for (int y = 0; y < m_length; ++y) {
        raw.push_back(0);   // no filter
        const auto row = m_sheet.begin() + long(y) * m_width;
        raw.insert(raw.end(), row, row + m_width);
    }
    // compressBound gives the worst case to allocate; compress2 then overwrites packedSize with
    // the real length, hence the resize below.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, uint32_t(m_width));
    PutBig32(header, uint32_t(m_length));
    header.insert(header.end(), {8, 3, 0, 0, 0});   // 8 bits, palette
    Chunk(png, "IHDR", header);
    // The sheet's bytes go out as palette indexes, so this order must follow TInk: 0 white, 1
    // black, 2 red.
    Chunk(png, "PLTE", {255, 255, 255, 0, 0, 0, 255, 0, 0});
    std::vector<uint8_t> dpi;   // pixels per metre: 180 dpi
    // 180 / 0.0254 is 7086.6, rounded up; the closing 1 sets the unit to the metre.
    PutBig32(dpi, 7087);
    PutBig32(dpi, 7087);
    dpi.push_back(1);
    Chunk(png, "pHYs", dpi);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});

    // Written beside the target and renamed at the end, so a failed write leaves no partial image
    // under the page's name.
    const std::string temporary = path + ".new";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also report an error from flushing buffered data.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace emu
