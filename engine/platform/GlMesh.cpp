/*
 * Uploads a mesh once into static GL buffers and draws many copies of it per call. The constructor
 * records the vertex layout in a vertex array; DrawInstanced adds the per-copy data from a buffer
 * the caller owns. Construction, drawing and destruction all need the GL context to be current.
 */
#include "engine/platform/GlMesh.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace engine {

GlMesh::GlMesh(const MeshData& data, bool closed)
    : indexCount_(static_cast<int>(data.indices.size())), closed_(closed) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so DrawInstanced need not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    // Three, three and two floats put the attributes at byte offsets 0, 12 and 24.
    const int sizes[3] = {3, 3, 2};
    uintptr_t offset = 0;
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<uintptr_t>(sizes[attribute]) * sizeof(float);
    }
    for (GLuint attribute = 3; attribute < 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // A divisor of 1 moves these attributes on once per copy, not per vertex.
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::DrawInstanced(unsigned instanceBuffer, size_t first, int count) const {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    // The batch's start goes into the attribute pointers, so they are set anew for each draw; the
    // six attributes take four floats each, 96 bytes per copy.
    uintptr_t offset = first * stride;
    for (GLuint attribute = 3; attribute < 9; ++attribute) {
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += 4 * sizeof(float);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

}  // namespace engine
