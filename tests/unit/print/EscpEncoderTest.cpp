// SPDX-License-Identifier: Apache-2.0
// The ESC/P encoder's bytes: column order of the 24-dot images, feeds of
// blank bands, positions of blank margins, colour passes and page ends.

#include "print/EscpEncoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using print::TEscpEncoder;
using print::TPageSetup;
using print::TPixels;
using TBytes = std::vector<uint8_t>;

// One command of the output.
struct TCommand
{
    char Code = 0;          // '@', '*', 'J', '$', 'r', '\r', '\f', '\n'
    int Value = 0;          // feed, position, colour or column count
    TBytes Columns;         // bit image data of '*'
};

// Turns the encoder's bytes back into commands, so the tests can compare meaning instead of raw
// output. It throws on a stray byte, an unknown escape or a cut-off command, which makes malformed
// output fail whichever test produced it.
std::vector<TCommand> Decode(const TBytes &out)
{
    std::vector<TCommand> commands;
    size_t i = 0;
    // Checks that n more bytes are there before they are read.
    auto need = [&](size_t n) {
        if (i + n > out.size())
            throw std::runtime_error("truncated command at " + std::to_string(i));
    };
    while (i < out.size()) {
        const uint8_t b = out[i++];
        if (b == '\r' || b == '\f' || b == '\n') {
            commands.push_back({char(b)});
            continue;
        }
        // Beyond the three control characters above, a command has to start with ESC.
        if (b != 0x1B)
            throw std::runtime_error("stray byte " + std::to_string(b));
        need(1);
        const char code = char(out[i++]);
        TCommand c{code};
        switch (code) {
        case '@':
            break;
        // One byte of value, which is why a single feed can't exceed 255.
        case 'J':
        case 'r':
            need(1);
            c.Value = out[i++];
            break;
        case '$':
            need(2);
            // Low byte first: 333 arrives as 0x4D, 0x01, that is 77 + 256.
            c.Value = out[i] | out[i + 1] << 8;
            i += 2;
            break;
        case '*': {
            need(3);
            if (out[i] != 39)
                throw std::runtime_error("bit image mode is not 39");
            c.Value = out[i + 1] | out[i + 2] << 8;
            i += 3;
            // A column is 24 dots high and takes three bytes, so a count of 2 is followed by 6
            // bytes.
            need(size_t(c.Value) * 3);
            c.Columns.assign(out.begin() + long(i), out.begin() + long(i) + c.Value * 3);
            i += size_t(c.Value) * 3;
            break;
        }
        default:
            throw std::runtime_error(std::string("unknown escape ") + code);
        }
        commands.push_back(c);
    }
    return commands;
}

// A page of grey pixels, white except where `ink` says.
struct TPage
{
    int Width;
    int Height;
    std::vector<TBytes> Lines;
    // Filled with 255, which is white in grey as well as in RGB.
    TPage(int width, int height, int channels = 1)
        : Width(width), Height(height), Lines(size_t(height), TBytes(size_t(width * channels), 255)) {}
    void Grey(int x, int y, uint8_t value = 0) { Lines[size_t(y)][size_t(x)] = value; }
    // Needs a page made with three channels, since it steps three bytes per pixel.
    void Rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b)
    {
        uint8_t *p = &Lines[size_t(y)][size_t(x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    }
};

// Runs one page through a whole job and returns the bytes written. Width and height come from the
// page and replace those in `setup`, which is a copy. With cancelAfterLines set, only the first
// `lines` rows are sent before the job is cancelled.
TBytes Encode(const TPage &page, TPageSetup setup, bool cancelAfterLines = false, int lines = 0)
{
    TBytes out;
    TEscpEncoder encoder([&](const uint8_t *data, size_t size) {
        // The encoder may write in pieces of any size; they are joined here. Returning true tells
        // it that the write succeeded.
        out.insert(out.end(), data, data + size);
        return true;
    });
    setup.Width = page.Width;
    setup.Height = page.Height;
    encoder.StartJob();
    encoder.StartPage(setup);
    const int count = cancelAfterLines ? lines : page.Height;
    for (int y = 0; y < count; ++y)
        encoder.AddLine(page.Lines[size_t(y)].data());
    // The page is still open here: the tests expect CancelJob() and EndJob() to finish it
    // themselves.
    if (cancelAfterLines)
        encoder.CancelJob();
    else
        encoder.EndJob();
    return out;
}

std::vector<TCommand> Only(const std::vector<TCommand> &commands, char code)
{
    std::vector<TCommand> found;
    for (const TCommand &c : commands)
        if (c.Code == code)
            found.push_back(c);
    return found;
}

int TotalFeed(const std::vector<TCommand> &commands)
{
    int total = 0;
    for (const TCommand &c : Only(commands, 'J'))
        total += c.Value;
    return total;
}

} // namespace

TEST(EscpEncoder, ColumnBytesHoldTheBandsRowsTopDotInTheHighBit)
{
    // Row r lies in byte r / 8 under the bit 0x80 >> (r % 8): row 15 is in byte 1 with 0x80 >> 7 =
    // 0x01.
    const struct { int row; TBytes column; } cases[] = {
        {0, {0x80, 0x00, 0x00}}, {7, {0x01, 0x00, 0x00}}, {8, {0x00, 0x80, 0x00}},
        {15, {0x00, 0x01, 0x00}}, {16, {0x00, 0x00, 0x80}}, {23, {0x00, 0x00, 0x01}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TPage page(3, 24);
        page.Grey(0, c.row);
        const auto images = Only(Decode(Encode(page, {})), '*');
        ASSERT_EQ(images.size(), 1u);
        // The page is three columns wide, but the blank ones after the dot are not sent.
        EXPECT_EQ(images[0].Value, 1);
        EXPECT_EQ(images[0].Columns, c.column);
    }
}

TEST(EscpEncoder, BlankBandsBecomeFeedsSplitAt255)
{
    // A band is 24 rows. Eleven blank bands make 264 rows, sent as 255 + 9; 22 make 528, sent as
    // 255 + 255 + 18.
    const struct { int band; std::vector<int> feeds; } cases[] = {
        {0, {}},
        {1, {24}},
        {10, {240}},
        {11, {255, 9}},
        {22, {255, 255, 18}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        TPage page(8, 24 * 30);
        // Row 5 of the band carries the ink, yet the feed must stop at the band's top, since the
        // image holds the five rows above the dot too.
        page.Grey(4, c.band * 24 + 5);
        const auto commands = Decode(Encode(page, {}));
        std::vector<int> feeds;
        for (const TCommand &command : commands) {
            // Feeds after the image belong to the end of the page and are not counted.
            if (command.Code == '*')
                break;
            if (command.Code == 'J')
                feeds.push_back(command.Value);
        }
        EXPECT_EQ(feeds, c.feeds);
        EXPECT_EQ(Only(commands, '*').size(), 1u);
    }
}

TEST(EscpEncoder, BlankMarginsArePositionsNotZeroColumns)
{
    TPage page(1400, 24);
    // The neighbours 100 and 101 share an image; the wide gaps before 1000 and 1300 each start
    // another one.
    for (int x : {100, 101, 1000, 1300})
        page.Grey(x, 3);
    const auto commands = Decode(Encode(page, {}));
    const auto positions = Only(commands, '$');
    const auto images = Only(commands, '*');
    ASSERT_EQ(positions.size(), 3u);
    ASSERT_EQ(images.size(), 3u);
    // Positions count 1/60 inch (3 dots); an image starts at its position.
    EXPECT_EQ(positions[0].Value, 33);   // dot 99: one blank column, then 100 and 101
    EXPECT_EQ(images[0].Value, 3);
    EXPECT_EQ(positions[1].Value, 333);  // dot 999
    EXPECT_EQ(images[1].Value, 2);
    EXPECT_EQ(positions[2].Value, 433);  // dot 1299
    EXPECT_EQ(images[2].Value, 2);
    // All dots lie in row 3, and 0x80 >> 3 = 0x10. The comparisons skip the first three bytes, the
    // blank column that comes from rounding the position down.
    const TBytes dot = {0x10, 0x00, 0x00};
    EXPECT_EQ(TBytes(images[0].Columns.begin() + 3, images[0].Columns.end()), TBytes({0x10, 0, 0, 0x10, 0, 0}));
    EXPECT_EQ(TBytes(images[2].Columns.begin() + 3, images[2].Columns.end()), dot);
}

TEST(EscpEncoder, NoImageCarriesALongRunOfBlankColumns)
{
    TPage page(600, 48);
    // Dots 37 columns apart leave 36 blank ones between them, far more than an image may carry.
    // Row 30 puts them in the second band.
    for (int x = 0; x < 600; x += 37)
        page.Grey(x, 30);
    for (const TCommand &image : Only(Decode(Encode(page, {})), '*')) {
        int run = 0;
        for (size_t c = 0; c < image.Columns.size(); c += 3) {
            const bool blank = (image.Columns[c] | image.Columns[c + 1] | image.Columns[c + 2]) == 0;
            // Starts again at each inked column, so `run` counts only blank columns in a row.
            run = blank ? run + 1 : 0;
            EXPECT_LT(run, 8);
        }
    }
}

TEST(EscpEncoder, CutFormsEndWithFormFeedContinuousPaperFeedsThePageLength)
{
    // The heights cover a partial last band (1980 = 82 * 24 + 12), ink in the very last row, ink
    // only at the top, and a page with no ink at all, marked by -1.
    const struct { bool continuous; int height; int inkRow; } cases[] = {
        {false, 2105, 1000}, {true, 1980, 1000}, {true, 1980, 1979}, {true, 1000, 0}, {true, 2160, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        TPage page(40, c.height);
        if (c.inkRow >= 0)
            page.Grey(20, c.inkRow);
        TPageSetup setup;
        setup.Continuous = c.continuous;
        const auto commands = Decode(Encode(page, setup));
        // Keeps the index size() - 2 below within range.
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands.front().Code, '@');
        EXPECT_EQ(commands.back().Code, '@');
        if (c.continuous) {
            // The feeds must add up to the page length exactly, or each following page on
            // continuous paper would start a little further off. For 1980 rows with ink in the
            // last, that is 1968 to reach the band and 12 after it.
            EXPECT_EQ(TotalFeed(commands), c.height);
            EXPECT_TRUE(Only(commands, '\f').empty());
        } else {
            // The form feed comes right before the final reset, and only once, so no empty sheet
            // follows.
            EXPECT_EQ(commands[commands.size() - 2].Code, '\f');
            EXPECT_EQ(Only(commands, '\f').size(), 1u);
        }
    }
}

TEST(EscpEncoder, RedInkPrintsRedInItsOwnPassOnlyOnRedModels)
{
    TPage page(30, 24, 3);
    page.Rgb(3, 0, 0, 0, 0);        // black
    page.Rgb(12, 0, 255, 0, 0);     // red
    page.Rgb(21, 0, 0, 0, 255);     // blue: dark, no red
    TPageSetup setup;
    setup.Pixels = TPixels::Rgb8;
    setup.RedInk = true;
    auto commands = Decode(Encode(page, setup));
    std::vector<std::pair<int, int>> dots;   // colour, position of each image
    // -1 would show up in the result if an image came before any colour or position was set.
    int colour = -1, position = -1;
    // Colour and position stay in force until changed, so they are tracked here and noted for each
    // image.
    for (const TCommand &c : commands) {
        if (c.Code == 'r')
            colour = c.Value;
        if (c.Code == '$')
            position = c.Value;
        if (c.Code == '*')
            dots.emplace_back(colour, position);
    }
    // Dots 3, 12 and 21 lie at positions 1, 4 and 7. Colour 0 prints black and blue first, then
    // colour 1 prints the red dot, which must not appear in both passes.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 7}, {1, 4}};
    EXPECT_EQ(dots, expected);

    setup.RedInk = false;
    commands = Decode(Encode(page, setup));
    for (const TCommand &c : Only(commands, 'r'))
        EXPECT_EQ(c.Value, 0);
    // Without red ink the red dot is not lost: all three are printed in colour 0.
    EXPECT_EQ(Only(commands, '*').size(), 3u);
}

TEST(EscpEncoder, GreyIsDitheredInProportion)
{
    for (int grey : {0, 64, 128, 192, 255}) {
        SCOPED_TRACE(grey);
        TPage page(64, 48);
        for (auto &line : page.Lines)
            std::fill(line.begin(), line.end(), uint8_t(grey));
        int dots = 0;
        for (const TCommand &image : Only(Decode(Encode(page, {})), '*'))
            for (uint8_t b : image.Columns)
                dots += __builtin_popcount(b);
        const double coverage = dots / double(64 * 48);
        // Grey 64 should cover 191 / 255, about 75 percent. The tolerance of 0.02 is about 61 of
        // the 3072 dots, room for the dither pattern.
        EXPECT_NEAR(coverage, (255 - grey) / 255.0, 0.02);
    }
}

TEST(EscpEncoder, CancelEndsThePageAndResetsThePrinter)
{
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        TPage page(40, 1000);
        // A dot row every 10 lines puts ink in each band of 24, so printing beyond the cancel
        // point could not go unnoticed.
        for (int y = 0; y < 1000; y += 10)
            page.Grey(5, y);
        TPageSetup setup;
        setup.Continuous = continuous;
        const auto commands = Decode(Encode(page, setup, true, 500));
        EXPECT_EQ(commands.back().Code, '@');
        // Even a cancelled page is fed to its full length, so the next one starts at the right
        // place on continuous paper.
        if (continuous)
            EXPECT_EQ(TotalFeed(commands), 1000);
        else
            EXPECT_EQ(commands[commands.size() - 2].Code, '\f');
        // Nothing past the cancel point was printed: the last band started
        // before line 500.
        int fedBeforeLastImage = 0, fed = 0;
        // Each image overwrites the note, which in the end holds the top row of the last printed
        // band. With 500 lines sent, that is 480 at most.
        for (const TCommand &c : commands) {
            if (c.Code == 'J')
                fed += c.Value;
            if (c.Code == '*')
                fedBeforeLastImage = fed;
        }
        EXPECT_LT(fedBeforeLastImage, 500);
    }
}

TEST(EscpEncoder, OneBitAndInkBytesPrintEveryInkedPixel)
{
    TBytes out;
    TEscpEncoder encoder([&](const uint8_t *data, size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    });
    TPageSetup setup;
    setup.Width = 16;
    setup.Height = 24;
    setup.Pixels = TPixels::Ink1;
    encoder.StartPage(setup);
    // A set bit is ink here, the opposite of grey, where 0 is black. The high bit is the leftmost
    // dot: 0x81 inks dots 0 and 7, 0x01 in the second byte inks dot 15.
    const TBytes line = {0x81, 0x01};
    for (int y = 0; y < 24; ++y)
        encoder.AddLine(line.data());
    encoder.EndPage();
    const auto images = Only(Decode(out), '*');
    ASSERT_EQ(images.size(), 3u);   // dots 0, 7 and 15: gaps of six columns split them
    // All 24 rows carry the dot, so every bit of the column is set.
    EXPECT_EQ(images[0].Columns, TBytes({0xFF, 0xFF, 0xFF}));
}

TEST(EscpEncoder, AFailedWriteIsReportedAndStopsWriting)
{
    int calls = 0;
    TEscpEncoder encoder([&](const uint8_t *, size_t) {
        ++calls;
        return false;
    });
    encoder.StartJob();
    // StartJob() writes straight away, so the failure is known before a page begins.
    EXPECT_TRUE(encoder.Failed());
    TPageSetup setup;
    setup.Width = 8;
    setup.Height = 24;
    encoder.StartPage(setup);
    // Zero is black in grey pixels, so this page would produce output if the encoder kept writing.
    const TBytes line(8, 0);
    for (int y = 0; y < 24; ++y)
        encoder.AddLine(line.data());
    encoder.EndJob();
    // Only the write from StartJob() was tried; the page and the end of the job must not call the
    // sink again.
    EXPECT_EQ(calls, 1);
}

// Ghostscript's raster covers only the printable area: its first pixel
// lies Left and Top dots into the paper, and positions and feeds count
// from the paper's edges.
TEST(EscpEncoder, ARasterInsideMarginsIsPlacedAtItsOffsetOnThePaper)
{
    // The dot's place on paper is left + x, rounded down to a multiple of 3 for the position.
    // Bands count from the top of the raster: in the third case row 30 lies in the band that
    // starts at 24, so the feed is 23 + 24 = 47.
    const struct { int left, top, x, y, position, leading, feed; } cases[] = {
        {0, 0, 30, 0, 10, 0, 0},
        {23, 23, 7, 0, 10, 0, 23},     // dot 30 on paper: position 10, no leading blank column
        {23, 23, 0, 30, 7, 2, 47},     // dot 23: position 7 (dot 21), two blank columns first
        {22, 0, 0, 0, 7, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left * 1000 + c.x);
        TPage page(60, 48);
        page.Grey(c.x, c.y);
        TPageSetup setup;
        setup.Left = c.left;
        setup.Top = c.top;
        setup.Continuous = true;
        setup.PageLength = 200;
        const auto commands = Decode(Encode(page, setup));
        const auto positions = Only(commands, '$');
        const auto images = Only(commands, '*');
        ASSERT_EQ(positions.size(), 1u);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(positions[0].Value, c.position);
        // An ASSERT, because the loop below reads that many columns.
        ASSERT_EQ(images[0].Value, c.leading + 1);
        for (int blank = 0; blank < c.leading; ++blank)
            EXPECT_EQ(TBytes(images[0].Columns.begin() + blank * 3, images[0].Columns.begin() + blank * 3 + 3),
                      TBytes(3, 0));
        int fed = 0;
        for (const TCommand &command : commands) {
            if (command.Code == '*')
                break;
            if (command.Code == 'J')
                fed += command.Value;
        }
        EXPECT_EQ(fed, c.feed);
        // PageLength counts from the paper's edge, so the top margin is part of the 200 and not
        // added to it.
        EXPECT_EQ(TotalFeed(commands), 200);
    }
}
