// SPDX-License-Identifier: Apache-2.0
#pragma once

// libcups, loaded when the spooler is first used rather than when the
// program starts: libcups brings some 25 further libraries (TLS, Kerberos,
// Avahi, D-Bus), and a command that talks to no printer should not pay for
// loading them.

#include <cups/cups.h>

namespace CupsLibrary {

struct TApi
{
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpSetTimeout) httpSetTimeout;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::cupsGetDests2) cupsGetDests2;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsGetOption) cupsGetOption;
    decltype(&::cupsGetJobs2) cupsGetJobs2;
    decltype(&::cupsFreeJobs) cupsFreeJobs;
    decltype(&::cupsCreateJob) cupsCreateJob;
    decltype(&::cupsStartDocument) cupsStartDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::cupsFinishDocument) cupsFinishDocument;
    decltype(&::cupsCancelJob2) cupsCancelJob2;
    // IPP requests of the queue list, the driver search and the queue set-up.
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
    decltype(&::httpAssembleURIf) httpAssembleURIf;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippDelete) ippDelete;
    decltype(&::ippAddString) ippAddString;
    decltype(&::ippAddStrings) ippAddStrings;
    decltype(&::ippAddInteger) ippAddInteger;
    decltype(&::ippAddBoolean) ippAddBoolean;
    decltype(&::ippFirstAttribute) ippFirstAttribute;
    decltype(&::ippNextAttribute) ippNextAttribute;
    decltype(&::ippGetName) ippGetName;
    decltype(&::ippGetGroupTag) ippGetGroupTag;
    decltype(&::ippGetCount) ippGetCount;
    decltype(&::ippGetString) ippGetString;
    decltype(&::ippGetInteger) ippGetInteger;
    decltype(&::ippGetBoolean) ippGetBoolean;
    decltype(&::ippGetStatusCode) ippGetStatusCode;
};

// The library's functions; null (traced once) when it cannot be loaded or
// lacks one of them, which the spooler treats as an unreachable server.
const TApi *Api();

} // namespace CupsLibrary
