// SPDX-License-Identifier: Apache-2.0
// The yardsticks of bench/run: what a bare Qt program costs to start (the
// bare QCoreApplication program is bench-bare-core, linked to Qt Core only).
//   bench-bare-start gui                  QApplication, one window shown, exit at
//                                         its first paint
//   bench-bare-start gui-exchange HEX     QApplication, then one write of the
//                                         frame HEX to USB printer 1 and one
//                                         read of its reply, then exit

#include "bench/support/FirstPaint.h"
#include "comm/PortLibrary.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int PageExchange(const QByteArray &hex, int sleepBeforeReadMs)
{
    const QByteArray frame = QByteArray::fromHex(hex);
    PortLibrary::USBPrintRefresh();
    const int handle = PortLibrary::OpenPrinterUSBPort(1);
    if (handle == -1)
        return 2;
    int status = 0;
    if (PortLibrary::WritePort(handle, reinterpret_cast<const unsigned char *>(frame.constData()),
                               int(frame.size()), 2000) != frame.size())
        status = 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepBeforeReadMs));
    static unsigned char reply[4096];
    int lastError = 0;
    if (status == 0 && PortLibrary::ReadPort(handle, reply, sizeof reply, 3500, lastError) <= 0)
        status = 4;
    PortLibrary::CloseUSBPort(handle);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "gui";
    QApplication app(argc, argv);
    if (std::strcmp(mode, "gui-exchange") == 0 && argc > 2)
        return PageExchange(QByteArray(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0);
    FirstPaint::QuitOnFirstPaint();
    QWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
