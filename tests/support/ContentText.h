#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The text of a shipped scene file, by its path below content/scenes.
inline std::string ReadSceneText(const std::string& relative) {
    std::ifstream in(std::string(HT_CONTENT_DIR) + "/scenes/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
