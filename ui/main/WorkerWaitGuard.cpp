// SPDX-License-Identifier: Apache-2.0
#include "ui/main/WorkerWaitGuard.h"

#include "comm/ExchangeWait.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "ui/main/ExchangeGuard.h"

#include <QApplication>
#include <QWidget>

#include <vector>

namespace {

// Holds an exchange guard on each top-level window visible at construction and drops them all on
// destruction. The factory installed below builds a new scope per call; a window shown later is
// not added to an existing scope.
class TAllWindowsHeld : public ExchangeWait::IScope
{
public:
    TAllWindowsHeld()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                m_Guards.push_back(std::make_unique<TExchangeGuard>(window));
        }
    }

private:
    // Owning pointers keep each guard at a fixed address while the vector grows.
    std::vector<std::unique_ptr<TExchangeGuard>> m_Guards;
};

} // namespace

void InstallWorkerWaitGuard()
{
    if (!WidgetsAvailable())
        return;   // no windows to hold
    ExchangeWait::SetScopeFactory([] { return std::make_unique<TAllWindowsHeld>(); });
}
