/*
 * Reads the simulated network's settings from a short text of key=value pairs. Parse starts from
 * the defaults and cuts the text pair by pair; Apply checks each value and writes its field. The
 * first bad pair ends the parse with nothing returned, so a caller never gets a half-read profile.
 * A key given twice keeps its last value.
 */
#include "packages/adnetwork/AdProfile.h"

#include <charconv>
#include <cmath>

namespace adnet {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ReadNumber(std::string_view text, double& out) {
    // from_chars stops at the first character it can't use, so the end check is what refuses "5s".
    // It also reads "inf" and "nan", which isfinite turns away. An empty value fails with an error
    // code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Applies one pair; an empty string when it is good, otherwise why not.
std::string Apply(AdProfile& profile, std::string_view key, std::string_view value) {
    // Handled before the number is read, because its value is a word.
    if (key == "consent") {
        if (value != "required" && value != "not-required")
            return "consent is required or not-required";
        profile.consentRequired = value == "required";
        return "";
    }
    double number = 0;
    if (!ReadNumber(value, number)) return "a number is expected";
    if (key == "fill" || key == "fail") {
        if (number < 0 || number > 1) return "a share from 0 to 1 is expected";
        (key == "fill" ? profile.fillRate : profile.showFailRate) = number;
    } else if (key == "latency") {
        if (number < 0 || number > 600000) return "milliseconds from 0 to 600000 are expected";
        // The fraction is dropped: 500.9 becomes 500. The range check above keeps the value within
        // an int.
        profile.latencyMs = static_cast<int>(number);
    } else if (key == "duration") {
        if (number < 0 || number > 600) return "seconds from 0 to 600 are expected";
        profile.adSeconds = static_cast<float>(number);
    } else if (key == "seed") {
        if (number < 0 || number != std::floor(number)) return "a whole number is expected";
        profile.seed = static_cast<uint64_t>(number);
    } else {
        return "unknown key (fill, latency, fail, seed, duration, consent)";
    }
    return "";
}

}  // namespace

AdProfile AdProfile::Demo() {
    AdProfile profile;
    profile.fillRate = 1.0;
    profile.latencyMs = 800;
    return profile;
}

std::optional<AdProfile> AdProfile::Parse(std::string_view text, std::string& error) {
    AdProfile profile;
    while (!text.empty()) {
        const size_t end = text.find_first_of(",\n");
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The pair was cut at a comma or new line first, so a comment reaches only that far.
        if (size_t hash = pair.find('#'); hash != std::string_view::npos)
            pair = pair.substr(0, hash);
        pair = Trim(pair);
        // Blank lines, trailing commas and lines with only a comment are no error.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            error = "\"" + std::string(pair) + "\": key=value expected";
            return std::nullopt;
        }
        const std::string_view key = Trim(pair.substr(0, eq));
        const std::string_view value = Trim(pair.substr(eq + 1));
        if (std::string why = Apply(profile, key, value); !why.empty()) {
            error = "\"" + std::string(pair) + "\": " + why;
            return std::nullopt;
        }
    }
    return profile;
}

}  // namespace adnet
