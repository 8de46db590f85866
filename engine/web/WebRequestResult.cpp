/*
 * Gives each result its enumerator's name, as used in the failure line WebTransfer logs; a value
 * outside the enum falls past the switch and yields "?".
 */
#include "engine/web/WebRequestResult.h"

namespace engine {

const char* WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

}  // namespace engine
