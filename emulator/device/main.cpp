// SPDX-License-Identifier: Apache-2.0
// printer-emulator: plays a printer of the Quillory family on a virtual USB
// port (and optionally a raw TCP port) so that the program can be proven
// against a printer on machines that have none.
#include "device/GadgetPort.h"
#include "device/Options.h"
#include "device/Printer.h"
#include "device/SchemeInfo.h"
#include "device/Server.h"
#include "device/TransferLog.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Starts the emulator: reads the options, loads the scheme and menu files, opens the log, builds
// the printer and then hands it to one transport loop. The loop runs until a signal handler sets
// this flag, which is the only thing the handler touches. Failures before the loop starts end the
// program with exit code 2.
volatile sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void InstallSignals()
{
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no restart: poll returns and the loop sees the flag
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Writing to a socket whose peer has gone then fails with an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
}

// The serial number: the socket's file name without its extension, kept to
// characters that need no escaping in a device URI.
std::string SerialFromSocket(const std::string &path)
{
    // "/tmp/lab-1.v2.sock" gives "lab-1": the part after the last slash, cut at its first dot.
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string serial;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            serial.push_back(c);
    // A name such as ".sock" leaves nothing before the dot, so a fixed serial stands in.
    return serial.empty() ? "EMU0001" : serial;
}

bool ReadFile(const std::string &path, emu::TBytes &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Fail(const std::string &message)
{
    std::fprintf(stderr, "printer-emulator: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Taken first, so that log times count from program start and include the loading of files.
    const emu::TTime start = emu::TClock::now();
    emu::TOptions options;
    std::string error;
    if (!emu::ParseOptions(argc, argv, options, error)) {
        // A request for help also arrives as a failed parse, with "help" as the error text. It
        // prints the usage to stdout and exits with 0; real errors go to stderr with 2.
        if (error != "help")
            std::fprintf(stderr, "printer-emulator: %s\n", error.c_str());
        std::fputs(emu::UsageText(), error == "help" ? stdout : stderr);
        return error == "help" ? 0 : 2;
    }
    emu::TSchemeInfo scheme;
    for (const std::string &path : options.schemes)
        if (!scheme.AddFile(path, error))
            return Fail(error);
    emu::TBytes menu;
    if (!options.menuPath.empty() && !ReadFile(options.menuPath, menu))
        return Fail("cannot read menu " + options.menuPath);

    // Declared before the printer and the transports, so it is destroyed after them and the
    // pointer and references they hold stay valid.
    emu::TTransferLog log(start);
    if (!options.logPath.empty() && !log.Open(options.logPath))
        return Fail("cannot write log " + options.logPath);
    emu::TPrinter printer(options, scheme, menu,
                          SerialFromSocket(options.gadgetPath.empty() ? options.vusbPath : options.gadgetPath));
    printer.SetLog(&log);
    InstallSignals();
    // A gadget path takes precedence: this branch returns, so the vusb and TCP options are not
    // looked at.
    if (!options.gadgetPath.empty()) {
        emu::TGadgetPort gadget(printer, log, options.faults);
        gadget.SetUdcFile(options.gadgetUdc);
        if (!gadget.Open(options.gadgetPath, error))
            return Fail(error);
        std::printf("printer-emulator: ready model=%s gadget=%s\n", printer.ModelName().c_str(),
                    options.gadgetPath.c_str());
        std::fflush(stdout);
        gadget.Run(g_stop);
        return 0;
    }
    emu::TServer server(printer, log, options.faults);
    if (!options.vusbPath.empty() && !server.ListenVusb(options.vusbPath, error))
        return Fail(error);
    int port = 0;
    if (!options.tcp.empty() && !server.ListenTcp(options.tcp, error, port))
        return Fail(error);

    std::printf("printer-emulator: ready model=%s", printer.ModelName().c_str());
    if (!options.vusbPath.empty())
        std::printf(" vusb=%s", options.vusbPath.c_str());
    if (!options.tcp.empty())
        std::printf(" tcp-port=%d", port);
    std::printf("\n");
    // Stdout is block-buffered when it is a pipe, so without the flush a process waiting for the
    // ready line would not see it while the loop runs.
    std::fflush(stdout);
    server.Run(g_stop);
    return 0;
}
