#pragma once

#include <string>
#include <vector>

namespace engine {

class TextureLibrary;

// The textures drawn in code, by the names scene data gives them ("tex:asphalt", ...). Each
// has a fixed seed, so a name always gives the same pixels. Registering them makes nothing:
// each is drawn when it is first asked for.
class ProceduralTextureCatalog {
  public:
    static void RegisterAll(TextureLibrary& library);
    static std::vector<std::string> Names();
};

}  // namespace engine
