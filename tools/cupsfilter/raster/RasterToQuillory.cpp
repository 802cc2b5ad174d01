// SPDX-License-Identifier: Apache-2.0
// rastertoquillory: the CUPS filter from CUPS raster to the printers' ESC/P
// subset (print/EscpEncoder.h does the work).
//
//   rastertoquillory job-id user title copies options [file]
//
// Reads the raster from the file or standard input and writes the printer's
// bytes to standard output. Pages come at 180 dpi in grey, 1-bit black or
// RGB (the red-ink models' "Black and red"). A page is on continuous paper
// when its media type or page size name says "Continuous". SIGTERM (a
// cancelled job) ends the page under way at once and resets the printer, so
// the next job starts at the top of a page.

#include "print/EscpEncoder.h"

#include <cups/raster.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

volatile sig_atomic_t g_cancelled = 0;

void OnTerminate(int) { g_cancelled = 1; }

bool WriteAll(const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int Dots(double points)
{
    return int(std::lround(points * 180.0 / 72.0));
}

bool StartsWithContinuous(const char *text)
{
    return strncasecmp(text, "Continuous", 10) == 0;
}

// The encoder's view of a raster page; false when the page is in a form
// the printers cannot take.
bool PageSetup(const cups_page_header2_t &h, print::TPageSetup &setup, const char *&why)
{
    if (h.HWResolution[0] != 180 || h.HWResolution[1] != 180) {
        why = "The page is not at 180x180 dpi.";
        return false;
    }
    if (h.cupsColorOrder != CUPS_ORDER_CHUNKED) {
        why = "The page's colours are not chunked.";
        return false;
    }
    switch (h.cupsColorSpace) {
    case CUPS_CSPACE_K:
        if (h.cupsBitsPerColor == 1 && h.cupsBitsPerPixel == 1)
            setup.Pixels = print::TPixels::Ink1;
        else if (h.cupsBitsPerColor == 8 && h.cupsBitsPerPixel == 8)
            setup.Pixels = print::TPixels::Ink8;
        else
            return why = "Black pages must have 1 or 8 bits per pixel.", false;
        break;
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW:
        if (h.cupsBitsPerPixel != 8)
            return why = "Grey pages must have 8 bits per pixel.", false;
        setup.Pixels = print::TPixels::Grey8;
        break;
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
        if (h.cupsBitsPerPixel != 24)
            return why = "Colour pages must have 24 bits per pixel.", false;
        setup.Pixels = print::TPixels::Rgb8;
        // Only the red-ink models' PPDs offer an RGB page.
        setup.RedInk = true;
        break;
    default:
        why = "The page's colour space is not grey, black or RGB.";
        return false;
    }
    setup.Width = int(h.cupsWidth);
    setup.Height = int(h.cupsHeight);
    // The raster may cover only the printable area (Ghostscript leaves out
    // the PPD's hardware margins): it starts at the area's top-left corner.
    const bool bbox = h.ImagingBoundingBox[2] > h.ImagingBoundingBox[0] && h.ImagingBoundingBox[3] > h.ImagingBoundingBox[1];
    setup.Left = Dots(bbox ? h.ImagingBoundingBox[0] : h.Margins[0]);
    setup.Top = bbox ? Dots(double(h.PageSize[1]) - h.ImagingBoundingBox[3])
                     : Dots(h.PageSize[1]) - setup.Height - Dots(h.Margins[1]);
    setup.PageLength = Dots(h.PageSize[1]);
    setup.Continuous = StartsWithContinuous(h.MediaType) || StartsWithContinuous(h.cupsPageSizeName);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return EXIT_FAILURE;
    }
    int fd = STDIN_FILENO;
    if (argc == 7 && (fd = ::open(argv[6], O_RDONLY | O_CLOEXEC)) < 0) {
        std::fprintf(stderr, "ERROR: Cannot open %s: %s\n", argv[6], std::strerror(errno));
        return EXIT_FAILURE;
    }
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    cups_raster_t *raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    if (!raster) {
        std::fprintf(stderr, "ERROR: The job holds no CUPS raster.\n");
        return EXIT_FAILURE;
    }
    print::TEscpEncoder encoder(WriteAll);
    encoder.StartJob();
    cups_page_header2_t header;
    std::vector<uint8_t> line;
    int page = 0;
    int status = EXIT_SUCCESS;
    while (!g_cancelled && !encoder.Failed() && cupsRasterReadHeader2(raster, &header)) {
        print::TPageSetup setup;
        const char *why = "";
        if (!PageSetup(header, setup, why)) {
            std::fprintf(stderr, "ERROR: %s\n", why);
            status = EXIT_FAILURE;
            break;
        }
        ++page;
        std::fprintf(stderr, "DEBUG: page %d: %ux%u dots, %u bits, colour space %d, margins %u %u, box %u %u %u %u, media \"%s\", size \"%s\"\n",
                     page, header.cupsWidth, header.cupsHeight, header.cupsBitsPerPixel, int(header.cupsColorSpace),
                     header.Margins[0], header.Margins[1], header.ImagingBoundingBox[0], header.ImagingBoundingBox[1],
                     header.ImagingBoundingBox[2], header.ImagingBoundingBox[3], header.MediaType, header.cupsPageSizeName);
        std::fprintf(stderr, "INFO: Printing page %d\n", page);
        encoder.StartPage(setup);
        line.resize(header.cupsBytesPerLine);
        for (unsigned y = 0; y < header.cupsHeight && !g_cancelled; ++y) {
            if (cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine)
                break;
            encoder.AddLine(line.data());
        }
        if (g_cancelled)
            break;
        encoder.EndPage();
        std::fprintf(stderr, "PAGE: %d %u\n", page, header.NumCopies > 0 ? header.NumCopies : 1);
    }
    if (g_cancelled) {
        std::fprintf(stderr, "INFO: Job cancelled; the printer is reset for the next job\n");
        encoder.CancelJob();
    } else {
        encoder.EndJob();
    }
    cupsRasterClose(raster);
    if (fd != STDIN_FILENO)
        ::close(fd);
    if (encoder.Failed()) {
        std::fprintf(stderr, "ERROR: The printer's data could not be sent on.\n");
        return EXIT_FAILURE;
    }
    return status;
}
