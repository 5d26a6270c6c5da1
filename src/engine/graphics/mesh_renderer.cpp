/*
 * Draws a mesh asset as flat triangles. The renderer reserves the vertices in the draw list
 * together with the mesh's indices, then fills each one with its position in world space. The mesh
 * itself is only read, so that many renderers can share it.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/scene/object.h"

namespace tarnex {
namespace {

Ref<Mesh> MakeBuiltInMesh(std::string_view name) {
    if (name != "quad") return nullptr;
    const Ref<Mesh> quad = Assets::Create<Mesh>("quad");
    quad->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Centres the square by taking half off each uv: the corner with uv (0, 1) lies at (-0.5,
    // 0.5).
    for (Vec2 uv : quad->uvs) quad->positions.push_back(uv - Vec2(0.5f, 0.5f));
    quad->triangles = {0, 1, 2, 0, 2, 3};
    return quad;
}

}  // namespace

TARNEX_REGISTER(Mesh);

void Mesh::Describe(Type<Mesh>& type) {
    type.Source<&MakeBuiltInMesh>()
        .Field<&Mesh::positions>("positions")
        .Field<&Mesh::uvs>("uvs")
        .Field<&Mesh::colors>("colors")
        .Field<&Mesh::triangles>("triangles");
}

TARNEX_REGISTER(MeshRenderer);

void MeshRenderer::Describe(Type<MeshRenderer>& type) { type.Field<&MeshRenderer::mesh>("mesh"); }

void MeshRenderer::Draw(DrawList& list, const Camera& camera) {
    const Mesh* shape = mesh.Get();
    if (!shape) return;
    const Affine2 toWorld = Affine2::From(GetObject().LocalToWorld());
    const std::span<Vertex> vertices = list.AddTriangles(PaintWith(nullptr), shape->positions.size(), shape->triangles);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 uv = i < shape->uvs.size() ? shape->uvs[i] : Vec2();
        vertices[i] = {
            toWorld(shape->positions[i]), uv, i < shape->colors.size() ? shape->colors[i] : Color::White(), {}, uv};
    }
}

}  // namespace tarnex
