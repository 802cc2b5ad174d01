// SPDX-License-Identifier: Apache-2.0
#include "platform/CupsIpp.h"

#include "platform/CupsLibrary.h"
#include "platform/Trace.h"

#include <memory>

namespace CupsIpp {
namespace {

// Talks IPP to the CUPS server through the function table from CupsLibrary::Api(), which must be
// non-null before anything here runs. ListQueues() walks a flat list of attributes: Take() gathers
// those of one printer in a TQueueRecord, and Finish() turns the record into a queue entry at the
// group's end. DriverForModel() looks up a ppd-name, the kind of name AddQueue() needs to create a
// queue. libcups keeps the last error as state, so cupsLastError() has to be read after Ask() and
// before the next request.
const CupsLibrary::TApi &Cups() { return *CupsLibrary::Api(); }

struct TIppDeleter
{
    // unique_ptr does not call this for a null pointer, so a request without a reply needs no
    // special case.
    void operator()(ipp_t *ipp) const { Cups().ippDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDeleter>;

// What ListQueues() asks the server for. Each name has its branch in Take(); a new one needs an
// entry here and a branch there.
const char *const kQueueAttributes[] = {
    "printer-name", "device-uri", "printer-make-and-model", "printer-state",
    "printer-state-reasons", "printer-state-message", "printer-is-accepting-jobs",
    "marker-names", "marker-colors", "marker-levels", "marker-change-time", "printer-commands",
};

// A program with windows has no terminal to ask on: every password request
// of the server is declined, which it answers as "not authorized".
const char *NoPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// The success codes are the lowest in the enum, so an "OK, but some attributes were ignored" also
// counts as success.
bool IsSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

QString StringAt(ipp_attribute_t *attribute, int index)
{
    // ippGetString() returns null for a missing index or a value that is not a string, and
    // fromUtf8() makes an empty QString of it.
    return QString::fromUtf8(Cups().ippGetString(attribute, index, nullptr));
}

QStringList Strings(ipp_attribute_t *attribute)
{
    QStringList values;
    for (int i = 0; i < Cups().ippGetCount(attribute); ++i)
        values.append(StringAt(attribute, i));
    return values;
}

TQueueState StateOf(int state)
{
    switch (state) {
    case IPP_PSTATE_IDLE: return TQueueState::Idle;
    case IPP_PSTATE_PROCESSING: return TQueueState::Printing;
    case IPP_PSTATE_STOPPED: return TQueueState::Stopped;
    // Also reached when the attribute holds no integer, as ippGetInteger() then returns 0.
    default: return TQueueState::Unknown;
    }
}

// The markers from the three lists CUPS keeps side by side.
QVector<TMarkerLevel> Markers(const QStringList &names, const QStringList &colors,
                              const QVector<int> &levels)
{
    QVector<TMarkerLevel> markers;
    // The names decide how many markers there are. A shorter color list gives empty colors and a
    // shorter level list gives -1: three names with levels 80 and 40 end in 80, 40, -1.
    for (qsizetype i = 0; i < names.size(); ++i)
        markers.append({names.at(i), colors.value(i), levels.value(i, -1)});
    return markers;
}

// The lists of one printer group while it is read.
struct TQueueRecord
{
    // The marker lists arrive as separate attributes in no promised order, so they wait beside the
    // queue until Finish() can join them.
    TQueueInfo Queue;
    QStringList MarkerNames;
    QStringList MarkerColors;
    QVector<int> MarkerLevels;
};

void Take(ipp_attribute_t *attribute, TQueueRecord &record)
{
    // The name must not be null here; ListQueues() treats nameless attributes as separators and
    // does not pass them on.
    const QByteArray name = Cups().ippGetName(attribute);
    TQueueInfo &queue = record.Queue;
    if (name == "printer-name") {
        queue.Name = StringAt(attribute, 0);
    } else if (name == "device-uri") {
        queue.Info.PortName = StringAt(attribute, 0);
    } else if (name == "printer-make-and-model") {
        queue.Info.DriverName = StringAt(attribute, 0);
    } else if (name == "printer-state") {
        queue.State = StateOf(Cups().ippGetInteger(attribute, 0));
        // A stopped queue is shown as working offline; any other state, Unknown included, clears
        // the flag.
        queue.Info.WorkOffline = queue.State == TQueueState::Stopped;
    } else if (name == "printer-state-reasons") {
        queue.StateReasons = Strings(attribute);
        // IPP sends the keyword "none" when there is no reason. Without it, an empty list means
        // just that.
        queue.StateReasons.removeAll(QStringLiteral("none"));
    } else if (name == "printer-state-message") {
        queue.StateMessage = StringAt(attribute, 0);
    } else if (name == "printer-is-accepting-jobs") {
        queue.AcceptingJobs = Cups().ippGetBoolean(attribute, 0) != 0;
    } else if (name == "marker-names") {
        record.MarkerNames = Strings(attribute);
    } else if (name == "marker-colors") {
        record.MarkerColors = Strings(attribute);
    } else if (name == "marker-change-time") {
        queue.MarkerChangeTime = Cups().ippGetInteger(attribute, 0);
    } else if (name == "printer-commands") {
        queue.Commands = Strings(attribute);
    } else if (name == "marker-levels") {
        for (int i = 0; i < Cups().ippGetCount(attribute); ++i)
            record.MarkerLevels.append(Cups().ippGetInteger(attribute, i));
    }
}

void Finish(TQueueRecord &record, QVector<TQueueInfo> &queues)
{
    // Empty when no printer group was read since the last call, as with the operation attributes
    // that open a response. Calling this several times in a row therefore adds nothing.
    if (!record.Queue.Name.isEmpty()) {
        record.Queue.Markers = Markers(record.MarkerNames, record.MarkerColors, record.MarkerLevels);
        queues.append(record.Queue);
    }
    // Without the reset, an attribute the next printer lacks would keep this printer's value.
    record = TQueueRecord();
}

TIpp Ask(http_t *http, ipp_t *request, const char *resource)
{
    // cupsDoRequest() frees the request, sent or not, so callers must not use or delete it
    // afterwards. The response belongs to the returned TIpp, which is null when no reply came.
    return TIpp(Cups().cupsDoRequest(http, request, resource));
}

} // namespace

TSpoolerAnswer AnswerOf(ipp_status_t status)
{
    if (IsSuccess(status))
        return TSpoolerAnswer::Done;
    switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    // The status libcups sets when NoPassword() declines to give a password.
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return TSpoolerAnswer::NotAllowed;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:   // from libcups: no connection, no reply
        return TSpoolerAnswer::Unreachable;
    default:
        return TSpoolerAnswer::Refused;
    }
}

QVector<TQueueInfo> ListQueues(http_t *http)
{
    QVector<TQueueInfo> queues;
    ipp_t *request = Cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(std::size(kQueueAttributes)), nullptr, kQueueAttributes);
    const TIpp response = Ask(http, request, "/");
    // An empty server answers "not found"; that is a list without queues.
    const ipp_status_t status = Cups().cupsLastError();
    if (!response || !(IsSuccess(status) || status == IPP_STATUS_ERROR_NOT_FOUND)) {
        PS_TRACE("CUPS: no queue list: %s", Cups().cupsLastErrorString());
        return queues;
    }
    TQueueRecord record;
    for (ipp_attribute_t *attribute = Cups().ippFirstAttribute(response.get()); attribute;
         attribute = Cups().ippNextAttribute(response.get())) {
        // libcups separates neighbouring groups with a nameless attribute, which is how two
        // printers in a row are told apart.
        if (Cups().ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !Cups().ippGetName(attribute)) {
            Finish(record, queues);
            continue;
        }
        Take(attribute, record);
    }
    // No separator follows the last group, so the last printer would be lost without this call.
    Finish(record, queues);
    return queues;
}

QString DriverForModel(http_t *http, const QString &makeAndModel)
{
    static const char *const kAttributes[] = {"ppd-name", "ppd-make-and-model"};
    // The first word narrows the server's list to one maker: "Acme X100" asks for "Acme". A text
    // without a blank is used whole.
    const QString maker = makeAndModel.section(QLatin1Char(' '), 0, 0);
    ipp_t *request = Cups().ippNewRequest(IPP_OP_CUPS_GET_PPDS);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_TEXT, "ppd-make", nullptr,
                        maker.toUtf8().constData());
    Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(std::size(kAttributes)), nullptr, kAttributes);
    const TIpp response = Ask(http, request, "/");
    if (!response || !IsSuccess(Cups().cupsLastError())) {
        PS_TRACE("CUPS: no drivers of %s listed: %s", qUtf8Printable(maker), Cups().cupsLastErrorString());
        return QString();
    }
    // One group per driver: its name, then its make and model.
    QString name;
    for (ipp_attribute_t *attribute = Cups().ippFirstAttribute(response.get()); attribute;
         attribute = Cups().ippNextAttribute(response.get())) {
        // A null name becomes an empty QByteArray, which marks the gap between two drivers. `name`
        // is cleared there, so a model is never paired with the ppd-name of the driver before it.
        // The first driver whose make and model equal the text, apart from case, wins.
        const QByteArray attributeName = Cups().ippGetName(attribute);
        if (attributeName == "ppd-name")
            name = StringAt(attribute, 0);
        else if (attributeName == "ppd-make-and-model"
                 && StringAt(attribute, 0).compare(makeAndModel, Qt::CaseInsensitive) == 0
                 && !name.isEmpty())
            return name;
        else if (attributeName.isEmpty())
            name.clear();
    }
    PS_TRACE("CUPS: no driver for %s", qUtf8Printable(makeAndModel));
    return QString();
}

TSpoolerResult AddQueue(http_t *http, const TNewQueue &queue)
{
    const CupsLibrary::TApi &cups = Cups();
    // Has to be set before the request goes out, since libcups asks for the password while
    // cupsDoRequest() runs.
    cups.cupsSetPasswordCB2(NoPassword, nullptr);
    char uri[HTTP_MAX_URI];
    // HTTP_URI_CODING_ALL percent-encodes the name, so "My Printer" becomes
    // "/printers/My%20Printer".
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                          "/printers/%s", queue.Name.toUtf8().constData());
    ipp_t *request = cups.ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    // The operation attributes name the queue and must come before the printer group, which holds
    // the values to set. ippAddString() copies its text, so the toUtf8() temporaries may end with
    // each statement.
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups.ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                      queue.DeviceUri.toUtf8().constData());
    cups.ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "ppd-name", nullptr,
                      queue.PpdName.toUtf8().constData());
    // Left out when empty, so that no blank description is sent.
    if (!queue.Info.isEmpty())
        cups.ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                          queue.Info.toUtf8().constData());
    // -E: enabled and accepting jobs.
    cups.ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    cups.ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    // CUPS takes administrative operations under "/admin/", not under the "/" that the queries
    // use.
    const TIpp response = Ask(http, request, "/admin/");
    // Without a reply the status is why (403 Forbidden, a declined password,
    // no connection); a reply carries the server's own status.
    ipp_status_t status = cups.cupsLastError();
    // No reply can't count as success; the internal error makes AnswerOf() say Unreachable.
    if (!response && IsSuccess(status))
        status = IPP_STATUS_ERROR_INTERNAL;
    TSpoolerResult result{AnswerOf(status), QString::fromUtf8(cups.cupsLastErrorString())};
    // The server's own internal error (a PPD it cannot copy) is its answer.
    if (response && status == IPP_STATUS_ERROR_INTERNAL)
        result.Answer = TSpoolerAnswer::Refused;
    PS_TRACE("CUPS: add queue \"%s\" on %s with %s: %s", qUtf8Printable(queue.Name),
             qUtf8Printable(queue.DeviceUri), qUtf8Printable(queue.PpdName),
             qUtf8Printable(result.Detail));
    return result;
}

} // namespace CupsIpp
