#pragma once
#include "engine/core/Vec2.h"
#include "engine/graphics/RenderComp.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class ProgramShader;
class Texture;

/// Draws a triangle mesh built at run time (a stroke ribbon, positions only) with texture coordinates
/// from a buffer of its own at attribute 1, an optional glow texture on unit 1 and the alpha of Color
/// as "alpha_value". The mesh belongs to the stroke that built it; textures and program are held weakly.
/// Not serialized: the brushes build it in code.
class MultiMeshSprite : public RenderComp
{
    ENGINE_TYPE(Engine::MultiMeshSprite, RenderComp)
  public:
    ~MultiMeshSprite() override;

    void Initialize() override;
    bool OnlyDraws() const override { return true; }
    void Render(const Matrix4& matrix) override;
    /// True when the mesh, placed by the matrix, lies wholly outside the view.
    bool UnseenWith(const Matrix4& matrix) const override;
    void Describe(PropertyVisitor& visitor) override;

    /// The cached texture of that path (never loaded); an uncached path leaves no texture.
    void SetTexture(const std::string& path);
    /// "0" removes the glow; any other path takes the cached texture of that path.
    void SetGlowTexture(const std::string& path);
    /// Uploads one texture coordinate per mesh vertex; a second call replaces the coordinates.
    void CreateUVBuffer(const std::vector<Vec2>& uvs);
    /// Deletes the coordinate buffer and the GL objects of the stroke's own mesh. A shared resource
    /// mesh (one from the resource cache) is left intact.
    void DestroyBuffers();
    /// Rebuilds the mesh from x, y pairs, texture coordinates and triangle indices in one step, as the
    /// stroke preview does every frame (a mesh of its own is made when it has none or a shared one).
    void SetGeometry(const std::vector<float>& points, const std::vector<Vec2>& uvs,
                     const std::vector<uint32_t>& indices);
    /// As SetGeometry, but refills the buffers of the sprite's own mesh in place once they exist, so a
    /// preview rebuilt every frame makes no new GL objects and allocates nothing.
    void UpdateGeometry(const std::vector<float>& points, const std::vector<Vec2>& uvs,
                        const std::vector<uint32_t>& indices);

    unsigned uvBuffer = 0;
    std::weak_ptr<Engine::ProgramShader> ProgramShader;
    std::weak_ptr<Engine::Texture> Texture;
    std::weak_ptr<Engine::Texture> glowTexture;

  private:
    /// True when the mesh is a resource others draw too (its GL objects must not be deleted here).
    bool MeshIsShared() const;
};

} // namespace Engine
