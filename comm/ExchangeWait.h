// SPDX-License-Identifier: Apache-2.0
#pragma once

// A scope held while the user-interface thread waits for a printer
// exchange and keeps processing window messages meanwhile (the worker
// wait). The window layer installs what the scope does (it holds every
// window still); without an installed factory the scope does nothing.

#include <functional>
#include <memory>

namespace ExchangeWait {

class IScope
{
public:
    virtual ~IScope() = default;
};

using TScopeFactory = std::function<std::unique_ptr<IScope>()>;

void SetScopeFactory(TScopeFactory factory);

// The scope of one wait; null when no factory is installed.
std::unique_ptr<IScope> Begin();

} // namespace ExchangeWait
