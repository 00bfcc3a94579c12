#pragma once

#include <memory>
#include <vector>

namespace Engine
{

class ProgramShader;
class Sprite;

/// The instanced forms of the sprite programs the engine ships, made from the programs' own stages
/// (BatchShaderSource) and built on first use, each also in a form for sprites whose levels leave the
/// colour as it is; and the one-pass program of complex sprites. They are plain GL objects, not
/// resources: they never reach the resource cache or a saved scene. The last sprite program looked
/// up is remembered (held for the frame only, as sprites hold their programs weakly).
class BatchPrograms
{
  public:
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

    BatchPrograms();
    ~BatchPrograms();
    BatchPrograms(const BatchPrograms&) = delete;
    BatchPrograms& operator=(const BatchPrograms&) = delete;

    /// Builds every instanced program now (the first frame would otherwise).
    void Prepare();
    /// Forgets the last program looked up: a pointer remembered from another frame may be stale.
    void BeginFrame();
    /// Lets go of the program held during the frame.
    void EndFrame();
    /// The instanced copy of the sprite's program for its kind, or null (also when the program is gone).
    const Twin* ProgramTwin(const Sprite& sprite, bool animated);
    /// Whether the program of the last ProgramTwin call keeps alpha (see KeepsAlpha).
    bool LastCoverable() const { return lastCoverable; }
    /// The plain-levels form of `twin` when it has one that builds, else `twin`.
    const Twin* PlainLevelsOf(const Twin* twin);
    /// True for a shipped sprite program whose output alpha is the texel's times the colour's (0 where
    /// the texel's is 0, 1 where both are 1).
    static bool KeepsAlpha(const ProgramShader& program);
    /// The program a complex sprite of the usual look is drawn with in one pass (the sprite vertex
    /// stage and ComplexAlone.fragment); built on first use, 0 when it cannot be.
    unsigned OnePassComplexProgram();
    /// Releases the GL programs while the context is current.
    void Release();

  private:
    void Build(Twin& twin);
    /// The instanced copy of `program` for this kind of sprite, or null.
    const Twin* TwinOf(const ProgramShader& program, bool animated);

    unsigned onePassProgram = 0;
    bool onePassTried = false;
    std::vector<Twin> twins;
    const ProgramShader* lastSource = nullptr;
    std::shared_ptr<ProgramShader> lastSourceRef; // the last sprite program, held for this frame only
    bool lastAnimated = false;
    bool lastCoverable = false; // the last sprite program leaves transparent texels' pixels alone
    const Twin* lastTwin = nullptr;
};

} // namespace Engine
