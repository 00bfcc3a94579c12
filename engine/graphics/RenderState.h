#pragma once
#include <array>
#include <cstdint>

namespace Engine
{

class Mesh;
class ProgramShader;
class RenderComp;
class Texture;

/// The GL state that consecutive sprite draws share: program, mesh bindings, blend state and the
/// texture on unit 0. During a scene pass a run of sprites with the same state binds it once instead
/// of binding and unbinding it around every draw; the picture is the same. Anything that binds state
/// on its own during a pass must be followed by Invalidate. Outside a pass nothing is remembered.
class RenderState
{
  public:
    static void BeginPass();
    /// Unbinds what the pass left bound (mesh, program) and stops remembering.
    static void EndPass();
    static bool InPass() { return inPass; }
    /// Forgets what is bound, after a draw that set GL state by itself.
    static void Invalidate();

    static void UseProgram(const ProgramShader& program);
    static void UseProgram(unsigned glName);
    static void BindMesh(const Mesh& mesh);
    static void ApplyBlend(const RenderComp& component);
    /// The same with the six table indices (equation RGB, alpha; source RGB, alpha; destination RGB, alpha).
    static void ApplyBlend(const std::array<int32_t, 6>& indices);
    static std::array<int32_t, 6> BlendOf(const RenderComp& component);
    /// Forgets which mesh is bound, after a draw that bound a vertex-array object of its own.
    static void ForgetMesh();
    static void BindTexture0(const Texture& texture);

  private:
    inline static bool inPass = false;
    inline static unsigned program = 0;
    inline static const Mesh* mesh = nullptr;
    inline static unsigned vertexArray = 0;
    inline static bool blendKnown = false;
    inline static std::array<int32_t, 6> blend{};
    inline static bool textureKnown = false;
    inline static unsigned texture = 0;
};

} // namespace Engine
