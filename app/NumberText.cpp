/*
 * Formats through printf's %g, so 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
 */
#include "app/NumberText.h"

#include <cstdio>

namespace app {

std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace app
