#pragma once

#include <string>

namespace engine {

class Matrix4x4;
struct Color;
struct Vector3;

// A linked OpenGL program. Needs a current context to make, use and destroy.
class GlShaderProgram {
  public:
    // Compiles and links; on failure the program is invalid and `error` holds the driver's log.
    GlShaderProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void Use() const;

    void SetMatrix(const char* name, const Matrix4x4& value) const;
    void SetColor(const char* name, const Color& value) const;
    void SetVector(const char* name, const Vector3& value) const;
    void SetVector2(const char* name, float x, float y) const;
    void SetInt(const char* name, int value) const;
    void SetFloat(const char* name, float value) const;

  private:
    int Location(const char* name) const;

    unsigned program_ = 0;
};

}  // namespace engine
