// SPDX-License-Identifier: Apache-2.0
#include "tests/support/QueuePpd.h"

namespace testsupport {

// The same UTF-8 bytes of the name go into Product, ModelName, ShortNickName and NickName. They
// are inserted as they stand, so the name must hold no double quote, which would end the PPD value
// early. In the cupsFilter line, "-" in place of a program tells CUPS to run no filter. A4 is the
// one size, 595 x 842 points, with the whole sheet imageable.
QByteArray RawQueuePpd(const QString &makeAndModel)
{
    const QByteArray model = makeAndModel.toUtf8();
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"PSTEST.PPD\"\n"
           "*Manufacturer: \"Quillory\"\n"
           "*Product: \"(" + model + ")\"\n"
           "*ModelName: \"" + model + "\"\n"
           "*ShortNickName: \"" + model + "\"\n"
           "*NickName: \"" + model + "\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n"
           "*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n"
           "*Throughput: \"1\"\n"
           "*cupsFilter: \"application/vnd.cups-raw 0 -\"\n"
           "*OpenUI *PageSize: PickOne\n"
           "*DefaultPageSize: A4\n"
           "*PageSize A4: \"\"\n"
           "*CloseUI: *PageSize\n"
           "*DefaultImageableArea: A4\n"
           "*ImageableArea A4: \"0 0 595 842\"\n"
           "*DefaultPaperDimension: A4\n"
           "*PaperDimension A4: \"595 842\"\n";
}

} // namespace testsupport
