// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterModel.h"

#include "comm/PortLibrary.h"
#include "comm/PrinterDiscovery.h"
#include "platform/Spooler.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The PrinterName a scheme gets when it names none: no model to compare.
const char kUnnamedScheme[] = "Quillory Printer";
const char kSchemeSuffix[] = "_Settings.Dat";

bool SameModel(const QString &a, const QString &b)
{
    // Letter case and blanks at the ends do not count, so " ij-700" equals "IJ-700"; a blank
    // inside the name does.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString SchemeFolder()
{
    return Spooler().DriverDirectory() + QStringLiteral("/3");
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

bool TModelCheck::Matches() const
{
    return PrinterModel.isEmpty() || SchemeModel.isEmpty() || SameModel(PrinterModel, SchemeModel);
}

namespace PrinterModel {

QString ModelOfDriverName(const QString &driverName)
{
    const QString name = driverName.trimmed();
    // Only the first blank separates the make, so later ones stay in the model: "Quillory IJ 700"
    // gives "IJ 700". The second trim removes what a double blank would leave in front.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.mid(blank + 1).trimmed();
}

QString ModelOfScheme(const TTagSections &settings)
{
    // Without the test for the default name, "Quillory Printer" would yield the model "Printer",
    // and Check would report a mismatch for nearly every known printer.
    if (settings.PrinterName.trimmed().isEmpty() || settings.PrinterName == QLatin1String(kUnnamedScheme))
        return QString();
    return ModelOfDriverName(settings.PrinterName);
}

bool DeviceIdOfPort(const QString &port, QString &deviceId)
{
    if (port.isEmpty())
        return false;
    const int index = FindUSBPrinterIndexByPort(port);
    if (index < 0)
        return false;
    QString portName;
    // The return value rests on the index alone. The ID is whatever this call stored, so callers
    // must cope with an empty one.
    PortLibrary::GetUSBHWID(index, portName, deviceId);
    return true;
}

TPrinterIdentity Identify(const QString &queueName)
{
    TPrinterIdentity id;
    id.QueueName = queueName;
    TPrinterInfo info;
    // For an unknown queue only QueueName is filled in. ResolveSchemeFile and ForeignDriverNote
    // test bQueueFound before they use the other fields.
    if (!Spooler().GetPrinterInfo(queueName, info))
        return id;
    id.bQueueFound = true;
    id.PortName = info.PortName;
    id.DriverName = info.DriverName;
    if (DeviceIdOfPort(id.PortName, id.DeviceId))
        GetDeviceIdModel(id.DeviceId, id.DeviceModel);
    id.DeviceModel = id.DeviceModel.trimmed();
    return id;
}

QString ModelOf(const TPrinterIdentity &id)
{
    if (!id.DeviceModel.isEmpty())
        return id.DeviceModel;
    const QString queueModel = ModelOfDriverName(id.DriverName);
    // The queue's model counts only when a scheme is installed for it. A generic driver such as
    // "Generic Text Printer" would otherwise pass as the model "Text Printer" and cause a false
    // mismatch; the empty result makes Matches() true instead.
    return InstalledSchemeOf(queueModel).isEmpty() ? QString() : queueModel;
}

QString InstalledSchemeOf(const QString &model)
{
    if (model.isEmpty())
        return QString();
    // SchemeFileOfDriver takes a make and model, so the make is put back in front of the bare
    // model.
    const QString path = SchemeFileOfDriver(QStringLiteral("Quillory ") + model);
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList InstalledModels()
{
    QStringList models;
    const QStringList files = QDir(SchemeFolder())
                                  .entryList({QStringLiteral("*") + QLatin1String(kSchemeSuffix)},
                                             QDir::Files, QDir::Name);
    // Cutting the suffix off the file name leaves the model: "IJ-700_Settings.Dat" becomes
    // "IJ-700".
    for (const QString &file : files)
        models.append(file.chopped(int(qstrlen(kSchemeSuffix))));
    return models;
}

bool ResolveSchemeFile(const TPrinterIdentity &id, QString &schemeFile, QString &why)
{
    why.clear();
    if (!id.bQueueFound)
        return false;
    const QString driverScheme = SchemeFileOfDriver(id.DriverName);
    // The driver's scheme wins even when the device reports another model. If the queue says
    // IJ-700 and the printer IJ-900, the IJ-700 scheme is chosen here, and it is the later Check
    // that finds the difference.
    if (!id.DriverName.isEmpty() && QFileInfo(driverScheme).isFile()) {
        schemeFile = driverScheme;
        return true;
    }
    const QString deviceScheme = InstalledSchemeOf(id.DeviceModel);
    if (!deviceScheme.isEmpty()) {
        schemeFile = deviceScheme;
        return true;
    }
    const QString reported = id.DeviceModel.isEmpty()
        ? QStringLiteral("its printer reported no model")
        : QStringLiteral("its printer reported the model %1").arg(Quoted(id.DeviceModel));
    const QStringList models = InstalledModels();
    // One arg() call with all the texts replaces the markers in a single pass, so a "%1" inside a
    // queue or driver name is not taken for a marker. Chained calls would lose that.
    why = QStringLiteral("The queue %1 has the make and model %2 and %3; no settings scheme for "
                         "either is installed in %4. Installed models: %5.")
              .arg(Quoted(id.QueueName), Quoted(id.DriverName), reported,
                   QDir::toNativeSeparators(SchemeFolder()),
                   models.isEmpty() ? QStringLiteral("none") : models.join(QStringLiteral(", ")));
    return false;
}

QString PpdOf(const QString &model)
{
    const QString listed = Spooler().DriverForModel(QStringLiteral("Quillory ") + model);
    if (!listed.isEmpty())
        return listed;
    // The fallback is built from the name alone: "IJ 700" gives "quillory-ij-700.ppd". Nothing
    // here tests that such a file exists.
    return QStringLiteral("quillory-%1.ppd").arg(model.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
}

QString ForeignDriverNote(const TPrinterIdentity &id)
{
    if (!id.bQueueFound || QFileInfo(SchemeFileOfDriver(id.DriverName)).isFile()
        || InstalledSchemeOf(id.DeviceModel).isEmpty())
        return QString();
    const QString ppd = PpdOf(id.DeviceModel);
    const QString driver = id.DriverName.isEmpty() ? QStringLiteral("no driver (a raw queue)")
                                                   : QStringLiteral("the driver %1").arg(Quoted(id.DriverName));
    return QStringLiteral("The queue %1 has %2, not the PPD of the %3: CUPS sends a command job on it "
                          "(head cleaning, nozzle check or ink levels from the desktop) to the printer as "
                          "print data, and the printer prints the command's text. Give the queue the PPD %4: "
                          "lpadmin -p %5 -m %4")
        .arg(Quoted(id.QueueName), driver, id.DeviceModel, ppd, id.QueueName);
}

TModelCheck Check(const TPrinterIdentity &id, const TTagSections &scheme)
{
    TModelCheck check;
    check.PrinterModel = ModelOf(id);
    check.SchemeModel = ModelOfScheme(scheme);
    // The scheme is looked up only after a mismatch, so an empty OwnSchemeFile on a matching check
    // does not mean that none is installed.
    if (!check.Matches())
        check.OwnSchemeFile = InstalledSchemeOf(check.PrinterModel);
    return check;
}

QString MismatchText(const QString &queueName, const TModelCheck &check)
{
    QString text = QStringLiteral("The printer of %1 is the model %2, but the settings loaded are for "
                                  "the %3. Nothing was written to the printer.")
                       .arg(Quoted(queueName), check.PrinterModel, check.SchemeModel);
    // Relies on a check that failed: after a match OwnSchemeFile is empty too, and this sentence
    // would be added without a lookup behind it.
    if (check.OwnSchemeFile.isEmpty())
        text += QStringLiteral(" No settings of the %1 are installed.").arg(check.PrinterModel);
    return text;
}

} // namespace PrinterModel
