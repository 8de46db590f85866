#pragma once

#include <string>

namespace app {

// A number as scripts and their transcripts show it: shortest form, six significant digits
// ("23.4", "60", "1e+30").
std::string NumberText(double value);

}  // namespace app
