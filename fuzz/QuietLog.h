#pragma once

#include "engine/log/Log.h"

// Fuzz targets see millions of bad inputs: their error lines would drown libFuzzer's own
// output. A static one of these in a target keeps stderr for crashes.
struct QuietLog {
    QuietLog() { engine::Log::SetStderrEnabled(false); }
};
