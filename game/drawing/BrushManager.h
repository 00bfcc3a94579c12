#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"
#include "game/drawing/StrokeList.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;

namespace Engine
{
class CollisionStartedEvent;
class CollisionEndedEvent;
class GameObject;
class ObjectDeletedEvent;
class ParticleEmitter;
} // namespace Engine

namespace Game
{

class BrushSelector;
class IBrush;

/// The character's drawing: owns the brushes the player has, decides each frame from the mouse and
/// from what lies under the cursor whether a stroke may start, continue or end, lets the current brush
/// sample and build it, keeps the stroke objects made so far and erases them on request. Creates the
/// brush selector (the cursor icons) and the glow that follows drawing, and the shared preview line.
///
/// `strokes` holds every stroke object created and not yet gone, in creation order (removal moves the
/// last entry into the freed slot). An object destroyed by anyone leaves the list before it is
/// deleted, so the list never holds a deleted object.
class BrushManager : public Engine::LogicComp
{
    ENGINE_TYPE(Game::BrushManager, Engine::LogicComp)
  public:
    BrushManager();
    ~BrushManager() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    void Describe(Engine::PropertyVisitor& visitor) override;
    /// Reading gives the character the brushes and bounce settings read; writing writes what it holds.
    void Deserialize(Engine::ISerializer& serializer) override;
    void Serialize(Engine::ISerializer& serializer) override;
    /// A copy carries the same brushes.
    Engine::Component* CloneComponent() override;

    /// Gives the brush of that kind (once) and a feather to the owner's feather holder below three
    /// feathers, then refreshes the selector. Unknown kinds are refused with a console line.
    void AddBrush(int kind);
    /// Decides `canDraw` and `anchorBody` from what lies under the cursor.
    void UpdateCanDraw();

    void StartStroke(Engine::Vec2 cursor);
    void EndStroke(Engine::Vec2 cursor);
    /// Destroys every stroke object and empties the list.
    void EraseAll();
    /// Destroys the strokes whose bodies lie under the cursor.
    void EraseUnderCursor();
    /// Destroys one stroke and removes it from the list (the last entry takes its place).
    void EraseStroke(Engine::GameObject* stroke);

    /// Takes back the latest stroke the player drew since the last checkpoint (its dissolve plays):
    /// false when there is none left to take back. Strokes the level placed are never touched.
    bool Undo();
    /// A checkpoint was reached: the strokes drawn so far can no longer be taken back.
    void ForgetUndoHistory() { undoHistory.clear(); }

    /// True when the object is one of this manager's strokes.
    bool IsStroke(const Engine::IBase* object) const { return strokes.Contains(object); }
    bool HasBrush(int kind) const;
    IBrush* CurrentBrush() const;

    void OnCollisionStarted(const Engine::CollisionStartedEvent&) {}
    void OnCollisionEnded(const Engine::CollisionEndedEvent&) {}
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    Engine::GameObject* selectorObject = nullptr;
    BrushSelector* selector = nullptr;
    Engine::ParticleEmitter* glow = nullptr;
    std::vector<std::unique_ptr<IBrush>> brushes;
    b2Body* anchorBody = nullptr;
    int currentBrush = 0;
    bool drawing = false;
    bool canDraw = true;
    StrokeList strokes;
    /// The strokes Ctrl+Z may take back, oldest first: those built since the last checkpoint and not yet
    /// gone. Kept apart from `strokes`, whose order removal does not keep.
    std::vector<Engine::GameObject*> undoHistory;
    /// The player's own doings, counted for whoever reacts to them (the action sounds): strokes built,
    /// strokes the player erased (not those the level burnt or destroyed), and the brush kind of the
    /// latest stroke built (-1 before the first).
    uint32_t strokesBuilt = 0;
    uint32_t strokesErased = 0;
    int lastStrokeKind = -1;

  private:
    /// The keys as a file holds them, taken from the brushes and bounce settings before reading or
    /// writing and given back to them after reading.
    struct FileKeys
    {
        bool rigid = false;
        bool chain = false;
        bool bouncy = false;
        float maxHeight = 0.0f;
        float minHeight = 0.0f;
        float bounciness = 0.0f;
        int32_t held = 0;
    };
    /// No "CurrentBrush" was read (no brush kind is negative).
    static constexpr int32_t NoBrushRead = -1;
    void TakeFileKeys();
    void ReadHeld(Engine::ISerializer& serializer, const char* key);
    void WriteHeld(Engine::ISerializer& serializer, const char* key);
    void SetBrushPresent(int kind, bool present);
    void CreateSelector();
    void CreateGlow();
    /// Drops the strokes that were destroyed since they were listed.
    void PruneDestroyedStrokes();
    /// `currentBrush` when a stroke may be drawn here, -1 otherwise (the selector's cross).
    int ShownBrush() const { return canDraw ? currentBrush : -1; }

    FileKeys fileKeys;
};

/// A new brush of that kind, or null for an unknown kind.
std::unique_ptr<IBrush> MakeBrush(int kind);

} // namespace Game
