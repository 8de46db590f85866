#pragma once

#include <string>

// Small text helpers shared by the screens.
class Utils {
  public:
    // The number rounded to a whole (halves away from zero), its digits in groups of three
    // with one blank between groups: 12345.4 reads "12 345", -1234 reads "-1 234".
    static std::string FormatSpaceNumber(double number);
};
