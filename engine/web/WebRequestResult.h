#pragma once

namespace engine {

// How a web request ended. Only Success means the body is what the server meant to send.
enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,      // no connection, timed out, cut off, aborted, refused address
    ProtocolError,        // the server answered with an HTTP status of 400 or more
    DataProcessingError,  // the body was too large or could not be decoded
};

const char* WebRequestResultName(WebRequestResult result);

}  // namespace engine
