// SPDX-License-Identifier: Apache-2.0
// printer-settings-ppd: the PPD of each model from its scheme (build tool).
//
//   printer-settings-ppd OUTPUT-FOLDER SCHEME-FILE...
//
// Writes one PPD per scheme file (MODEL_Settings.Dat) into the folder, each
// file whole. Exit status 1 when a scheme cannot be read or a PPD written.

#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "tools/ppd/PpdText.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

bool WritePpd(const QString &schemeFile, const QDir &output)
{
    TSchemeOptions2 scheme;
    try {
        scheme.LoadFromFile(schemeFile);
        if (scheme.GlobalInfos().MenuVersion == 0)
            scheme.LoadPrinterMenu(schemeFile);
    } catch (const TSchemeLoadError &error) {
        std::fprintf(stderr, "printer-settings-ppd: %s: %s\n", qUtf8Printable(schemeFile),
                     qUtf8Printable(error.Message()));
        return false;
    }
    QStringList icons;
    for (int32_t i = 0; i < scheme.GetItemLength(PageCode::Maintenance); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::Maintenance, i, item);
        icons.append({item.Icon, item.Name});
    }
    const TPpdModel model = PpdText::ModelOf(scheme.GlobalInfos(), icons);
    QSaveFile file(output.filePath(PpdText::FileName(model)));
    if (!file.open(QIODevice::WriteOnly) || file.write(PpdText::Make(model)) < 0 || !file.commit()) {
        std::fprintf(stderr, "printer-settings-ppd: cannot write %s\n", qUtf8Printable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: printer-settings-ppd OUTPUT-FOLDER SCHEME-FILE...\n");
        return EXIT_FAILURE;
    }
    const QDir output(arguments.first());
    if (!QDir().mkpath(output.path()))
        return EXIT_FAILURE;
    bool ok = true;
    for (const QString &schemeFile : arguments.mid(1))
        ok = WritePpd(schemeFile, output) && ok;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
