#pragma once
#include "engine/core/Vec2.h"
#include "engine/graphics/RenderComp.h"
#include "engine/physics/IChainLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class ProgramShader;
class Texture;

/// Draws a whole chain with one instanced draw: its mesh once per link, placed by the link's world
/// pose (x, y, angle, re-read and uploaded every draw) and sized by a per-link (length, width) pair
/// that the chain brush uploads once. Its vertices are in world space, so it receives the camera's
/// view-projection alone. Owns its instance buffers and the link source; not serialized.
class ChainSprite : public RenderComp
{
    ENGINE_TYPE(Engine::ChainSprite, RenderComp)
  public:
    ~ChainSprite() override;

    void Initialize() override;
    bool OnlyDraws() const override { return true; }
    void Render(const Matrix4& matrix) override;
    bool DrawsInWorldSpace() const override { return true; }
    void Describe(PropertyVisitor& visitor) override;

    /// The cached texture of that path (never loaded).
    void SetTexture(const std::string& path);
    /// Where the links are; replaces the previous source (null draws nothing).
    void SetLinks(std::unique_ptr<IChainLinks> source) { links = std::move(source); }
    const IChainLinks* GetLinks() const { return links.get(); }
    /// Per-link (x, y, angle), three floats a link: the poses drawn while there is no link source.
    void CreateInstanceBuffer(const std::vector<float>& data);
    /// Per-link (length, width), two floats a link, kept for the life of the chain.
    void CreateInstanceBuffer2(const std::vector<float>& data);
    /// Links drawn by the last Render (0 when it drew nothing).
    size_t DrawnInstances() const { return drawnInstances; }

    /// The stroke points the chain brush built the chain from.
    std::vector<Vec2> strokePoints;
    std::unique_ptr<IChainLinks> links;
    std::weak_ptr<Engine::ProgramShader> ProgramShader;
    std::weak_ptr<Engine::Texture> Texture;
    unsigned instanceBuffer = 0;
    unsigned instanceBuffer2 = 0;

  private:
    /// Fills `poses` from the link source (or the brush's poses without one); when a link has no pose,
    /// it and its size are left out and the size buffer is re-uploaded to match. Returns the number of
    /// instances to draw.
    size_t GatherPoses();

    std::vector<float> brushPoses;
    std::vector<float> poses;
    std::vector<float> sizes;
    std::vector<float> drawnSizes;
    bool sizesCompacted = false;
    size_t drawnInstances = 0;
};

} // namespace Engine
