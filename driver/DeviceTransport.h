#pragma once

// How the stand-in driver reaches a queue's device: usb:// and vusb:// URIs
// through the port library (the attached USB printer on that port),
// socket://host[:port] over TCP (port 9100 by default). Other schemes are
// refused.

#include <QByteArray>
#include <QString>

namespace DeviceTransport {

constexpr int kDefaultReplyTimeoutMs = 3000;

// Sends `request`; when `capacity` is above 0, reads at most `capacity`
// bytes until the frame tail 1B 1D 1F follows a frame start 1B 1D 1E, the
// capacity is reached or the reply time-out runs out. A reply is handed
// over from its frame start. True when the request was sent whole and, if
// a reply was wanted, a whole frame (or `capacity` bytes) arrived.
bool Exchange(const QString &deviceUri, const QByteArray &request, int capacity, QByteArray &reply);

// True once `received` holds 1B 1D 1E and, after it, 1B 1D 1F.
bool FrameComplete(const QByteArray &received);

// Tests shorten the reply time-out; 0 or less restores the default.
void SetReplyTimeoutForTests(int milliseconds);

} // namespace DeviceTransport
