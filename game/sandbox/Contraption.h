#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

class b2Body;

namespace Engine
{
class GameObject;
}

namespace Game
{

/// A snapshot of everything built in the sandbox: each sketched line, box, ellipse and chain with the
/// pose and velocities of its bodies, and each pin joint with what it holds. Captured from the
/// running world, written to and read from a versioned XML file, and rebuilt into a space. Reading
/// checks the whole file before anything changes, so a refused file leaves the sandbox as it was.
class Contraption
{
  public:
    static constexpr int Version = 1;
    static constexpr const char* DefaultPath = "./data/Scenes/Sandbox_contraption.xml";
    /// Upper bounds a file may not exceed (shapes and joints; points and links per shape).
    static constexpr size_t MaxItems = 4096;
    static constexpr size_t MaxPoints = 4096;
    static constexpr size_t MaxFileBytes = 64u << 20;

    struct BodyState
    {
        Engine::Vec2 position;
        float angle = 0.0f;
        Engine::Vec2 velocity;
        float spin = 0.0f;
    };
    enum class Kind
    {
        Line,
        Box,
        Ellipse,
        Chain,
    };
    struct Shape
    {
        Kind kind = Kind::Line;
        bool visible = true;
        int bodyType = 2;
        Engine::Vec2 size;
        std::vector<Engine::Vec2> points;
        /// One per body: the shape's body, or each chain link in order.
        std::vector<BodyState> bodies;
    };
    /// A body a joint holds: a link (or the body) of a shape of this snapshot, or a body of a named
    /// scene object ("Space_1/Crate"); neither means none.
    struct BodyRef
    {
        int shape = -1;
        int link = 0;
        std::string object;
        bool IsSet() const { return shape >= 0 || !object.empty(); }
    };
    struct Joint
    {
        bool freeRotation = true;
        float referenceAngle = 0.0f;
        Engine::Vec2 localAnchor;
        BodyRef bodyA;
        BodyRef bodyB;
    };

    /// Every enabled sandbox shape and joint of the world now.
    static Contraption Capture();
    std::string ToXml() const;
    /// Parses and checks a whole file; false with the reason, leaving `out` untouched.
    static bool FromXml(const std::string& text, Contraption& out, std::string& problem);

    /// Writes the snapshot atomically; false (old file kept) when it cannot be written.
    bool Save(const std::string& path) const;
    /// Reads, checks, then replaces the sandbox's current shapes and joints under `root` with the
    /// file's. Nothing changes when the file is missing, broken or from another version.
    static bool Restore(const std::string& path, Engine::GameObject* root);
    /// Takes every sandbox shape and joint out of the world at once (their objects go at the next
    /// frame start).
    static void ClearCurrent();
    /// Builds the snapshot's shapes and joints as new objects under `root`; returns the object count.
    size_t Rebuild(Engine::GameObject* root) const;

    std::vector<Shape> shapes;
    std::vector<Joint> joints;
};

} // namespace Game
