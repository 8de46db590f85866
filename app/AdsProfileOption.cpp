/*
 * Turns the optional flag text into an advert profile: text with an '=' in it is parsed as it
 * stands, other text is opened as a file whose content is parsed, and a parse error names
 * whichever of the two was used.
 */
#include "app/AdsProfileOption.h"

#include <fstream>
#include <sstream>

namespace app {

std::optional<adnet::AdProfile> AdsProfileOption::Resolve(const std::optional<std::string>& flag,
                                                          const adnet::AdProfile& fallback,
                                                          std::string& error) {
    if (!flag) return fallback;
    std::string text = *flag;
    std::string source = "--ads-profile";
    // A path that itself contains '=' is parsed as a profile and is not opened.
    if (text.find('=') == std::string::npos) {
        std::ifstream file(text);
        if (!file) {
            error = "--ads-profile: cannot read " + text;
            return std::nullopt;
        }
        std::ostringstream content;
        content << file.rdbuf();
        source = text;
        text = content.str();
    }
    std::string why;
    auto profile = adnet::AdProfile::Parse(text, why);
    if (!profile) error = source + ": " + why;
    return profile;
}

}  // namespace app
