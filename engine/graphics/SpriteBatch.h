#pragma once
#include "engine/core/Matrix4.h"
#include "engine/core/Vec2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Mesh;
class ProgramShader;
class RenderComp;
class Sprite;
class Texture;

/// Draws runs of consecutive plain sprites, light sprites and sprite animations that share program,
/// mesh, texture and blend state as one instanced draw, and leaves out those that lie wholly outside
/// the camera's view. The picture is the one the sprites' own Render calls would make: each instance
/// carries the same model-view-projection matrix, colour and cell, the batch shares the levels, the program
/// is made from the sprite's own stages (for the shipped sprite programs, BatchShaderSource), and every
/// side effect of a sprite's Render (an animation's step, a light's flicker) still happens at its
/// place in the draw order, seen or not. Anything else is drawn by its own Render after the batch so
/// far has been drawn. The instance buffers grow geometrically and are reused from frame to frame.
class SpriteBatch
{
  public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Builds the instanced programs now (the first frame would otherwise).
    void Prepare();
    /// Starts a frame: the figures below restart and the instance buffer is written from its start.
    void BeginFrame();
    /// Takes the component into the current batch (drawing the batch so far first when the state
    /// differs), or leaves it out when none of it can be seen; false when it must draw itself.
    /// `depth` is the normalised depth (-1 near to 1 far) every vertex of the sprite is drawn at.
    bool Submit(RenderComp& component, const Matrix4& viewProjection, float depth);
    /// True for a sprite the batch draws that hides whatever is under it wherever it is drawn: a plain
    /// sprite of full alpha, alpha-blended, with a fully opaque image and a program that keeps its alpha.
    bool IsOpaque(const RenderComp& component) const;
    /// True for a shipped sprite program whose output alpha is the texel's times the colour's (0 where
    /// the texel's is 0, 1 where both are 1).
    static bool KeepsAlpha(const ProgramShader& program);
    /// True for the blend state that leaves the scene as it is under alpha 0 and replaces it under
    /// alpha 1 (add; source alpha, one minus source alpha, for colour and alpha alike).
    static bool IsAlphaBlend(const RenderComp& component);
    /// True for the unit quad mesh every sprite shows its image on by default.
    static bool IsQuadMesh(const Mesh& mesh);
    /// True for an exact plain sprite (not a light, an animation or a class built on a sprite).
    static bool IsPlainSprite(const RenderComp& component);
    /// The matrix with its depth row replaced: every vertex placed by it lands at `depth`.
    static Matrix4 AtDepth(Matrix4 matrix, float depth);
    /// Draws what the batch holds. Called before any other draw and at the end of every camera pass.
    void Flush();
    /// Lets go of the program and texture held during the frame (resources stay weakly held).
    void EndFrame();
    /// On while the opaque pass gathers: what it draws hides everything under it, so it is drawn
    /// without blending (the same pixels, none of them read back).
    void SetOpaquePass(bool on) { opaquePass = on; }
    /// Off: Submit takes nothing and every component draws itself (for comparing pictures).
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    /// The program a complex sprite of the usual look is drawn with in one pass (the sprite vertex
    /// stage and ComplexAlone.fragment), a plain GL object like the batch's own programs, so it never
    /// reaches the resource cache or a saved scene; built on first use, 0 when it cannot be.
    unsigned OnePassComplexProgram();
    /// Releases the GL objects while the context is current.
    void Release();

    /// Figures of the frame so far: instanced draws, sprites they drew, sprites left out unseen.
    size_t Draws() const { return draws; }
    size_t Instances() const { return instancesDrawn; }
    size_t Culled() const { return culled; }
    /// Counts sprites left out unseen before they reached the batch (by a spatial index).
    void CountLeftOut(size_t sprites) { culled += sprites; }

    /// True when no part of a mesh with these bounds, placed by the matrix, reaches the view
    /// (clip space -1 to 1 on x and y).
    static bool OutsideView(const Matrix4& matrix, Vec2 boundsMin, Vec2 boundsMax);

  private:
    struct Instance
    {
        std::array<float, 16> mvp; // column by column, as GLSL reads a mat4
        std::array<float, 4> color;
        std::array<float, 4> cell; // start x, y, end x, y
    };
    /// The levels uniforms a batch shares (white x, y, black x, y, ganma).
    using Levels = std::array<float, 5>;
    struct Twin
    {
        const char* sourcePath;
        bool animated;
        /// Made for sprites whose levels leave the colour as it is: the levels are constants of the
        /// program, which the compiler folds away.
        bool plainLevels = false;
        /// The twin of the same program with plain levels, or -1.
        int plainTwin = -1;
        bool tried = false;
        unsigned program = 0; // GL name, 0 until built (or when it could not be)
        int textureSampler = -1;
        int white = -1;
        int black = -1;
        int ganma = -1;
    };
    void Build(Twin& twin);
    /// The instanced copy of the sprite's program for its kind, or null (also when the program is gone).
    const Twin* ProgramTwin(const Sprite& sprite, bool animated);
    /// The instanced copy of `program` for this kind of sprite, or null.
    const Twin* TwinOf(const ProgramShader& program, bool animated);
    void Upload(size_t& firstByte);

    bool enabled = true;
    bool opaquePass = false;
    unsigned onePassProgram = 0;
    bool onePassTried = false;
    std::vector<Twin> twins;
    const ProgramShader* lastSource = nullptr;
    std::shared_ptr<ProgramShader> lastSourceRef; // the last sprite program, held for this frame only
    bool lastAnimated = false;
    bool lastCoverable = false; // the last sprite program leaves transparent texels' pixels alone
    const Twin* lastTwin = nullptr;

    // The state of the batch being gathered.
    std::vector<Instance> instances;
    const Twin* program = nullptr;
    const Mesh* mesh = nullptr;
    unsigned vertexArrayOfMesh = 0;
    std::shared_ptr<Texture> texture;
    std::array<int32_t, 6> blend{};
    Levels levels{};

    unsigned vertexArray = 0;
    /// Instance storage, one per frame in flight: a frame writes only into storage whose last
    /// frame the GPU has finished with (its fence), so nothing is reallocated or waited for.
    struct Storage
    {
        unsigned buffer = 0;
        size_t capacity = 0;
        void* fence = nullptr; // GLsync of the last frame that drew from it
    };
    std::array<Storage, 3> storage{};
    size_t current = 0;
    size_t used = 0;
    size_t draws = 0;
    size_t instancesDrawn = 0;
    size_t culled = 0;
};

} // namespace Engine
