// SPDX-License-Identifier: Apache-2.0
#pragma once

// How the stand-in driver reaches a queue's device: usb:// and vusb:// URIs
// through the port library (the attached USB printer on that port),
// socket://host[:port] over TCP (port 9100 by default). Other schemes are
// refused.

#include <QByteArray>
#include <QString>

namespace DeviceTransport {

// A way to the printer other than opening the queue's device: the CUPS
// command filter reaches it through its standard output and CUPS's
// back-channel, since the backend holds the device. While a channel is
// set, every exchange goes through it, whatever the device URI.
class IChannel
{
public:
    virtual ~IChannel() = default;
    virtual bool WriteAll(const QByteArray &data) = 0;
    // Bytes read (0 or more); `more` false when nothing more will come
    // within the time-out.
    virtual int Read(char *buffer, int capacity, int timeoutMs, bool &more) = 0;
};
// Sets the channel (not owned); nullptr goes back to the devices.
void SetChannel(IChannel *channel);

constexpr int kDefaultReplyTimeoutMs = 3000;

// Reads away what the printer has waiting, then sends `request`; when
// `capacity` is above 0, reads its answer. For a command whose answer
// ReplyRule knows (get frames, function queries) the answer is the first
// one that repeats the command's identifying bytes: bytes before it (junk,
// a late reply to another command) are skipped, and the reading ends once
// it is whole. Otherwise the reading ends at the frame tail 1B 1D 1F after
// a frame start 1B 1D 1E or at `capacity` bytes. A reply is handed over
// from its opening, at most `capacity` bytes. False when the request was
// not sent whole or, if a reply was wanted, its answer did not arrive
// whole within the reply time-out.
bool Exchange(const QString &deviceUri, const QByteArray &request, int capacity, QByteArray &reply);

// True once `received` holds 1B 1D 1E and, after it, 1B 1D 1F.
bool FrameComplete(const QByteArray &received);

// Tests shorten the reply time-out; 0 or less restores the default.
void SetReplyTimeoutForTests(int milliseconds);

} // namespace DeviceTransport
