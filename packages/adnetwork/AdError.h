#pragma once

#include <string>

namespace adnet {

// Why a load or a show did not happen, as the network reports it.
struct AdError {
    enum Code { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, ShowFailed = 4 };
    Code code = Internal;
    std::string message;

    std::string ToString() const { return "Code: " + std::to_string(code) + ", " + message; }
};

// What an advert earned (paid) the publisher, in micros of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

// The reward a rewarded format grants when watched to the end.
struct Reward {
    std::string type = "coins";
    double amount = 1;
};

}  // namespace adnet
