#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/web/WebRequestResult.h"

namespace engine {

// What a finished transfer produced.
struct WebResponse {
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    long responseCode = 0;
    std::string body;
    std::shared_ptr<Texture2D> texture;  // decoded picture of an image request
};

}  // namespace engine
