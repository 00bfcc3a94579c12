#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SpriteAnimation;
struct Transform2D;
} // namespace Engine

namespace Game
{

/// One run of a level as its character moved: the character's pose at every simulation step from the
/// level's start (placement, size and facing, the sprite sheet and the cell of it shown), and the
/// run's time in seconds. A best run is kept in a text file beside the settings
/// ("./data/Scenes/<Level>_best.ghost"), written whole through the atomic writer and read through the
/// guarded reader; every number read is checked, and a bad file is refused with a line naming it.
class GhostRun
{
  public:
    static constexpr const char* Header = "oremba-ghost 1";
    /// An hour of steps: far beyond any run, and what a file may declare at most.
    static constexpr size_t MaxPoses = 60u * 60u * 60u;
    static constexpr size_t MaxSheets = 64;
    /// Largest coordinate or size a pose may have (the levels are a few hundred units wide).
    static constexpr float MaxCoordinate = 1.0e5f;

    struct Pose
    {
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f;
        /// Index into `sheets`.
        uint16_t sheet = 0;
        uint16_t rows = 1;
        uint16_t columns = 1;
        uint16_t cell = 0;
        bool operator==(const Pose&) const = default;
    };

    /// The file that keeps the best run of a level file ("./data/Scenes/Prologue.xml" gives
    /// "./data/Scenes/Prologue_best.ghost"), as the game names it (PlayerFiles maps it).
    static std::string PathFor(const std::string& levelPath);

    void Clear();
    /// Room for a long run, so that recording allocates nothing while it lasts.
    void Reserve();
    /// Adds the pose of a character placed at `place` and drawn by `sprite` (may be null).
    void Record(const Engine::Transform2D& place, const Engine::SpriteAnimation* sprite);

    std::string Text() const;
    /// Reads a run from a file's text; false (with a console line naming `file`) on anything malformed,
    /// and `run` is then left empty.
    static bool Parse(std::string_view text, const std::string& file, GhostRun& run);
    /// Writes the run to its file (mapped to the player folder); false with a console line on failure.
    bool Save(const std::string& path) const;
    /// Reads the run of a file; false when it is missing (silently) or refused (with a console line).
    static bool Load(const std::string& path, GhostRun& run);

    float seconds = 0.0f;
    std::vector<Pose> poses;
    std::vector<std::string> sheets;
};

} // namespace Game
