// SPDX-License-Identifier: Apache-2.0
#pragma once

// The job loop of the vusb backend, as CUPS's usb backend runs it: print
// data from the job goes to the printer; what the printer sends back goes
// to the filters over CUPS's back-channel; the filters' side-channel
// requests (device ID, state, bidirectional support, drain, soft reset,
// connected) are answered from the printer.

#include "backend/VusbClient.h"

namespace vusb {

// Status byte of a busy printer (it is working and takes no action).
constexpr unsigned char kStatusBusy = 0x1F;

// Whether cupsd gave this process its side-channel. Call first, before
// anything is opened: when the backend runs outside cupsd, descriptors 3
// and 4 are free and are then held on /dev/null, so that neither the job
// file nor the printer's socket lands there and is taken for CUPS's
// back-channel or side-channel.
bool ClaimCupsChannels();

// Runs until the print data ends; a CUPS backend exit code.
int RunJob(TConnection &printer, int printFd, bool sideChannel);

} // namespace vusb
