#pragma once

#include "app/startup/Startup.h"

// The real operations behind start-up's services.
TStartup::TServices ProductionStartupServices();
