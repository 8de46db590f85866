#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Triangles ready for a vertex buffer: per vertex a position, a normal and a texture
// coordinate (eight floats), and three indices per triangle.
struct MeshData {
    static constexpr int kFloatsPerVertex = 8;

    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
    // push_back, not insert of a list: g++ 12 at -O3 reports a bogus overflow for the latter.
    void AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
        for (float f : {x, y, z, nx, ny, nz, u, v}) vertices.push_back(f);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        for (uint32_t i : {a, b, c}) indices.push_back(i);
    }
};

}  // namespace engine
