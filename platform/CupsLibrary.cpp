// SPDX-License-Identifier: Apache-2.0
#include "platform/CupsLibrary.h"

#include "platform/Trace.h"

#include <dlfcn.h>

#include <mutex>

namespace CupsLibrary {

namespace {

// Opens the CUPS client library at run time and fills a table of function pointers from it. Api is
// the way in: its first call runs Load, which has Resolve look up one symbol after another, and
// later calls return the stored outcome. The result is all or nothing, so a caller tests the
// returned pointer once and not the single functions. A failed load is not tried again in the same
// process.
const char kLibraryName[] = "libcups.so.2";

// F is deduced from the table field, whose type comes from the CUPS header, so the cast gives the
// symbol its declared signature.
template <typename F>
bool Resolve(void *library, const char *name, F &function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (!function)
        PS_TRACE("CUPS: %s lacks %s", kLibraryName, name);
    return function != nullptr;
}

bool Load(TApi &api)
{
    // Never closed: the functions stay valid until the process ends.
    void *library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        PS_TRACE("CUPS: %s not loaded: %s", kLibraryName, ::dlerror());
        return false;
    }
#define PS_CUPS_RESOLVE(name) Resolve(library, #name, api.name)
    // The chain stops at the first missing symbol: only that one is traced and the later fields
    // stay null. Api hides such a half-filled table.
    return PS_CUPS_RESOLVE(cupsServer) && PS_CUPS_RESOLVE(ippPort) && PS_CUPS_RESOLVE(cupsEncryption)
           && PS_CUPS_RESOLVE(httpConnect2) && PS_CUPS_RESOLVE(httpSetTimeout)
           && PS_CUPS_RESOLVE(httpClose) && PS_CUPS_RESOLVE(cupsLastErrorString)
           && PS_CUPS_RESOLVE(cupsGetNamedDest) && PS_CUPS_RESOLVE(cupsGetDests2)
           && PS_CUPS_RESOLVE(cupsFreeDests) && PS_CUPS_RESOLVE(cupsGetOption)
           && PS_CUPS_RESOLVE(cupsGetJobs2) && PS_CUPS_RESOLVE(cupsFreeJobs)
           && PS_CUPS_RESOLVE(cupsCreateJob) && PS_CUPS_RESOLVE(cupsStartDocument)
           && PS_CUPS_RESOLVE(cupsWriteRequestData) && PS_CUPS_RESOLVE(cupsFinishDocument)
           && PS_CUPS_RESOLVE(cupsCancelJob2) && PS_CUPS_RESOLVE(cupsDoRequest)
           && PS_CUPS_RESOLVE(cupsLastError) && PS_CUPS_RESOLVE(cupsSetPasswordCB2)
           && PS_CUPS_RESOLVE(httpAssembleURIf) && PS_CUPS_RESOLVE(ippNewRequest)
           && PS_CUPS_RESOLVE(ippDelete) && PS_CUPS_RESOLVE(ippAddString)
           && PS_CUPS_RESOLVE(ippAddStrings) && PS_CUPS_RESOLVE(ippAddInteger)
           && PS_CUPS_RESOLVE(ippAddBoolean) && PS_CUPS_RESOLVE(ippFirstAttribute)
           && PS_CUPS_RESOLVE(ippNextAttribute) && PS_CUPS_RESOLVE(ippGetName)
           && PS_CUPS_RESOLVE(ippGetGroupTag) && PS_CUPS_RESOLVE(ippGetCount)
           && PS_CUPS_RESOLVE(ippGetString) && PS_CUPS_RESOLVE(ippGetInteger)
           && PS_CUPS_RESOLVE(ippGetBoolean) && PS_CUPS_RESOLVE(ippGetStatusCode);
#undef PS_CUPS_RESOLVE
}

} // namespace

const TApi *Api()
{
    static TApi api;
    static bool loaded = false;
    static std::once_flag once;
    // Threads that arrive during the first call wait here until Load has returned, so `loaded` and
    // `api` can be read below without a lock.
    std::call_once(once, [] { loaded = Load(api); });
    return loaded ? &api : nullptr;
}

} // namespace CupsLibrary
