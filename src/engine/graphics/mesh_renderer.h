#pragma once

#include <vector>

#include "engine/graphics/renderer.h"

namespace tarnex {

/// Flat triangles. The mesh "quad" is built in: one unit square around the origin.
class Mesh : public Asset {
public:
    static void Describe(Type<Mesh>& type);

    std::vector<Vec2> positions;
    /// A vertex beyond the end of either list gets (0, 0) and white.
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
};

/// Draws a mesh with its material's main texture.
class MeshRenderer : public Renderer {
public:
    static void Describe(Type<MeshRenderer>& type);

    void Draw(DrawList& list, const Camera& camera) override;

    Ref<Mesh> mesh;
};

}  // namespace tarnex
