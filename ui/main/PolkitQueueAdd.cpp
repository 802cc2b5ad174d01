// SPDX-License-Identifier: Apache-2.0
#include "ui/main/PolkitQueueAdd.h"

#include "functions/QueueSetup.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace PolkitQueueAdd {
namespace {

const char kService[] = "org.opensuse.CupsPkHelper.Mechanism";
const char kPath[] = "/";
const char kInterface[] = "org.opensuse.CupsPkHelper.Mechanism";
// The user types a password meanwhile.
constexpr int kCallTimeoutMs = 5 * 60 * 1000;

// One call; its error text (empty when it succeeded), or the D-Bus error.
TSpoolerResult Call(const char *method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                          QLatin1String(kInterface), QLatin1String(method));
    message.setArguments(arguments);
    // Sets the D-Bus message flag that lets the service start an interactive authorization, that
    // is, have the user asked for a password during the call.
    message.setInteractiveAuthorizationAllowed(true);
    // QDBus::Block waits without processing events, so the calling thread stands still until the
    // reply or the timeout.
    const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Three names are matched by a part, whatever prefix the service puts before them;
        // AccessDenied is the bus's own error and is compared whole. Other errors, a timeout among
        // them, become Refused.
        const bool refused = reply.errorName().contains(QLatin1String("NotPrivileged"))
                             || reply.errorName().contains(QLatin1String("NotAuthorized"))
                             || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")
                             || reply.errorName().contains(QLatin1String("AuthenticationCanceled"));
        return {refused ? TSpoolerAnswer::NotAllowed : TSpoolerAnswer::Refused, reply.errorMessage()};
    }
    // A normal reply can still carry a failure as its first argument. A reply without arguments
    // gives an empty text here and counts as success.
    const QString error = reply.arguments().value(0).toString();
    if (!error.isEmpty())
        return {TSpoolerAnswer::Refused, error};
    return {TSpoolerAnswer::Done, QString()};
}

} // namespace

bool Available()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QLatin1String(kService);
    // A running service settles it; otherwise the names the bus can start on demand are asked for.
    // A failed query yields false or an empty list, hence not available.
    return bus.interface()->isServiceRegistered(service).value()
           || bus.interface()->activatableServiceNames().value().contains(service);
}

TSpoolerResult AddQueue(const TNewQueue &queue)
{
    // Each step runs only after a Done, so the first other answer ends the chain and is returned
    // with its own error text.
    TSpoolerResult result =
        Call("PrinterAdd", {queue.Name, queue.DeviceUri, queue.PpdName, queue.Info, QString()});
    if (result.Answer == TSpoolerAnswer::Done)
        result = Call("PrinterSetEnabled", {queue.Name, true});
    if (result.Answer == TSpoolerAnswer::Done)
        result = Call("PrinterSetAcceptJobs", {queue.Name, true, QString()});
    return result;
}

void Install()
{
    QueueSetup::SetPrivilegedAdd([](const TNewQueue &queue) {
        // Checked at each use rather than in Install, so a service that appears or goes away while
        // the program runs is noticed.
        if (!Available())
            return TSpoolerResult{TSpoolerAnswer::NotSupported, QStringLiteral("no cups-pk-helper on the system bus")};
        return AddQueue(queue);
    });
}

} // namespace PolkitQueueAdd
