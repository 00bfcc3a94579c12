#pragma once
#include "engine/resources/Texture.h"

namespace Engine
{

/// A texture that is also a colour target: it owns a framebuffer with a depth buffer and a clear
/// colour. Never cached; the graphics system owns its two render targets by shared pointer.
class RenderedTexture : public Texture
{
    ENGINE_TYPE(Engine::RenderedTexture, Texture)
  public:
    RenderedTexture() = default;
    ~RenderedTexture() override;

    /// Creates the texture, framebuffer and depth buffer, `width` x `height` pixels (at least 1 x 1).
    void Create(int pixelWidth, int pixelHeight);
    /// Recreates the target at the new size when it has been created before.
    void Resize(int pixelWidth, int pixelHeight);
    void BindFramebuffer() const;

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    float clearRed = 0.33f;
    float clearGreen = 0.33f;
    float clearBlue = 0.33f;
    float clearAlpha = 0.33f;

  private:
    void Release();
};

} // namespace Engine
