#pragma once

#include "engine/render/Texture2D.h"

namespace engine {

// A picture that a camera renders into. Its colour buffer is made on first use and freed by
// Release; rendering again makes it anew.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }  // depth-buffer bits: 0, 16 or 24

    // False for a picture only shown on screen (the UI draws it from the GPU's copy): a
    // windowed backend then leaves the colour buffer as it is, and may redraw the picture
    // less often than every frame.
    bool readBack = true;

    bool IsCreated() const { return created_; }
    void Create();
    void Release();

    // The rendered colours; a solid black picture until something renders into it.
    Texture2D& colorBuffer();
    const Texture2D& colorBuffer() const { return color_; }

    // The target that Texture2D::ReadPixels(rect, x, y) reads from; none by default.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

  private:
    int width_;
    int height_;
    int depth_;
    bool created_ = false;
    Texture2D color_;
};

}  // namespace engine
