// SPDX-License-Identifier: Apache-2.0
// The menu download: model query, menu query, unpacking, saving.

#include "scheme/MenuDownload.h"

#include "base/AppState.h"
#include "platform/IniFile.h"
#include "platform/Trace.h"
#include "platform/WholeFile.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <QFile>
#include <QFileInfo>

namespace MenuDownload {

namespace {

// Downloads the menu from the printer and saves it as the printer's .DAT file.
// GetPrinterMenuResources runs three steps in order: the model query, the menu query, which yields
// a byte range, and the unpacking and saving of the file block found in that range. The first step
// that returns false ends the download, and a broken zlib stream throws instead. The steps share
// the global printer name, INI path and file base, and a waiting indicator from an installable
// factory lives as long as the download runs.
MenuDownload::TWaitingIndicatorFactory &Factory()
{
    // A function-local static is built on first use, so the factory can be installed even during
    // static initialization elsewhere.
    static TWaitingIndicatorFactory factory;
    return factory;
}

} // namespace

void SetWaitingIndicatorFactory(TWaitingIndicatorFactory factory)
{
    Factory() = std::move(factory);
}

// The caller must hold the returned pointer for as long as the indicator should exist; it is null
// when no factory is installed.
std::unique_ptr<IWaitingIndicator> ShowWaitingIndicator()
{
    return Factory() ? Factory()() : nullptr;
}

} // namespace MenuDownload

namespace {

using namespace MenuDownload;

const int kRemainderReadDelay = 10;
const int kMinMenuReply = 8;

// Writes the trace that closes the download however it ends.
struct TDownloadTrace
{
    TDownloadTrace() { PS_TRACE("GetPrinterMenuResources() ++++++++++++++++++++++++++++++"); }
    ~TDownloadTrace() { PS_TRACE("GetPrinterMenuResources() ----------------------------"); }
};

// Model query; the model name goes to the per-printer INI.
bool QueryModelName(TSchemeOptions2 &scheme)
{
    const TTagSections settings = scheme.GlobalInfos();
    QByteArray reply;
    // Goes in as the buffer size and is read afterwards as the number of bytes received.
    int count = kReplyBufferSize;
    if (!scheme.DoWriteAndReadPrinter(g_strPrinterName, ModelQueryHex(), reply, kReplyBufferMax, count,
                                      true, settings.ClearBeforeReadMenu,
                                      int(settings.WriteReadDelay), false)) {
        PS_TRACE("<0>不能從打印機獲取型號，直接退出函數！");
        return false;
    }
    QString modelName;
    if (!FindModelName(reply.left(count), modelName)) {
        PS_TRACE("<0.2> the reply to the model query does not carry the CRC-32 of the challenge");
        return false;
    }
    // The name can be empty: FindModelName also succeeds when the reply ends right after the
    // CRC-32.
    TIniFile(g_strPrinterIni).WriteString("PrinterInfo", "PrinterName", modelName);
    return true;
}

// Menu query; `range` is where the file block is to be searched.
bool QueryMenuBlockRange(TSchemeOptions2 &scheme, QByteArray &range)
{
    QByteArray reply;
    int count = kReplyBufferSize;
    if (!scheme.DoWriteAndReadPrinter(g_strPrinterName, MenuQueryHex(), reply, kReplyBufferMax, count,
                                      true, false, int(scheme.GlobalInfos().ReadMenuDelay), false)) {
        PS_TRACE("<1> no data could be read for the menu query");
        return false;
    }
    // A first filter only: FindMenuHeader needs 9 bytes (5 of header, 4 of length), so an 8-byte
    // reply is turned down there.
    if (count < kMinMenuReply) {
        PS_TRACE("<1> the menu reply is too short (%d bytes)", count);
        return false;
    }
    // Drops everything past the received bytes, so that neither the header search nor the block
    // range can reach into them.
    reply.truncate(count);
    int header = 0;
    uint32_t totalLength = 0;
    if (!FindMenuHeader(reply, header, totalLength)) {
        PS_TRACE("<1> the menu reply header 1B 1D 1E 06 03 was not found");
        return false;
    }
    // Enough bytes for the stated length mean that the file came along with the header. A length
    // of 0 also ends up here, hence the inner check. With the header at 0, a length of 5000 and
    // 5012 bytes received, the range is the 5000 bytes from offset 11.
    if (uint32_t(count) >= totalLength) {
        if (totalLength == 0) {
            PS_TRACE("<3>從打印機取得文件長度为零，可能是打印机没有烧录菜单文件，程序退出！");
            return false;
        }
        range = WholeReplyBlockRange(reply, header);
        return true;
    }
    // Only the header and the length came: the file follows on its own.
    if (totalLength > uint32_t(kReplyBufferSize)) {
        PS_TRACE("<2> the menu file of %u bytes does not fit the reply buffer", totalLength);
        return false;
    }
    QByteArray file;
    // The size check above limits the length to 32768, so the cast to int cannot overflow.
    int fileCount = int(totalLength);
    if (!scheme.DoWriteAndReadPrinter(g_strPrinterName, QString(), file, kReplyBufferMax, fileCount,
                                      true, false, kRemainderReadDelay, false)) {
        PS_TRACE("<2> the menu file did not arrive after its length");
        return false;
    }
    // A partial file has to be refused here, because UnpackFileBlock fills the end of a stream
    // that stops early with zeros and still reports Ok.
    if (fileCount != int(totalLength)) {
        PS_TRACE("<2> menu file length: expected %u, received %d", totalLength, fileCount);
        return false;
    }
    // This reply has no menu header in front, so the range starts at its first byte.
    range = file.left(fileCount);
    return true;
}

// Unpacks the file block and saves it. A broken zlib stream ends start-up.
bool SaveMenuFile(const QByteArray &range, const QString &menuFile)
{
    QByteArray block;
    // The mark is searched for, so bytes ahead of the block do no harm.
    if (!FindFileBlock(range, block)) {
        PS_TRACE("the menu file header (4A 5A 01 00) was not found; first bytes: %s",
                 range.left(16).toHex(' ').constData());
        return false;
    }
    QByteArray file;
    QString error;
    // The size and header failures return false like a failed query; ZlibError alone leaves by
    // exception. Nothing has been written to disk at this point.
    switch (UnpackFileBlock(block, file, error)) {
    case TUnpackResult::Ok:
        break;
    case TUnpackResult::ShortBlock:
        PS_TRACE("the menu file block ends inside its header");
        return false;
    case TUnpackResult::TooLarge:
        PS_TRACE("the menu file is larger than %u bytes, refused", kMaxUnpackedSize);
        return false;
    case TUnpackResult::ZlibError:
        PS_TRACE("the menu file cannot be unpacked: %s", qUtf8Printable(error));
        throw TSchemeLoadError(
            QStringLiteral("The menu received from the printer cannot be unpacked (%1).").arg(error));
    }
    if (!WholeFile::Write(menuFile, file)) {
        PS_TRACE("the menu file %s cannot be written", qUtf8Printable(menuFile));
        return false;
    }
    return true;
}

} // namespace

bool TSchemeOptions2::GetPrinterMenuResources()
{
    // Declared before the indicator and therefore destroyed after it, also when SaveMenuFile
    // throws.
    const TDownloadTrace trace;
    const QString menuFile = g_strPrinterFileBase + ".DAT";
    // The old file goes before the first query, so that a failed download does not leave an
    // earlier menu to be taken for the new one.
    if (QFileInfo::exists(menuFile) && QFile::remove(menuFile))
        PS_TRACE("deleted the old menu file %s", qUtf8Printable(menuFile));

    // Not used by name: holding it keeps the indicator alive until the function is left.
    const std::unique_ptr<IWaitingIndicator> waiting = ShowWaitingIndicator();
    QByteArray range;
    // The && chain fixes the order: the menu is requested only after the model reply carried the
    // expected CRC-32, and the file is written only once a range was found.
    return QueryModelName(*this) && QueryMenuBlockRange(*this, range) && SaveMenuFile(range, menuFile);
}
