// SPDX-License-Identifier: Apache-2.0
#include "comm/ExchangeWait.h"

namespace ExchangeWait {
namespace {

// Keeps one process-wide factory, built on first use, which Begin calls for each wait; while
// empty, Begin yields null.
TScopeFactory &Factory()
{
    static TScopeFactory factory;
    return factory;
}

} // namespace

void SetScopeFactory(TScopeFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IScope> Begin()
{
    return Factory() ? Factory()() : nullptr;
}

} // namespace ExchangeWait
