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

// The objects of a shipped fragment, without the document around them, for splicing several
// fragments into one test scene.
inline std::string FragmentObjects(const std::string& relative) {
    const std::string text = ReadSceneText(relative);
    const size_t open = text.find('[', text.find("\"objects\""));
    const size_t close = text.rfind(']');
    return text.substr(open + 1, close - open - 1);
}

}  // namespace testing_support
