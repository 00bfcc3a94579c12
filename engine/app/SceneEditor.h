#pragma once
#include "engine/app/SceneFileEdits.h"
#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class InputManager;
class TextOverlay;

/// The editing mode of a scene started with --scene (F3): the scene stands still, every object
/// shows its outline and name, the mouse picks the topmost object under it (a second click on the
/// same spot the one beneath) and drags it (Ctrl snaps its position to 0.1 m), the arrow keys nudge
/// it by 0.1 m (1 m with Shift), R turns it by 15 degrees (back with Shift), Delete removes it,
/// Ctrl+D duplicates it, Ctrl+Z undoes the last edit and Ctrl+S writes the edits back into the scene
/// file (after which they are the ground the next edits start from). F3 again plays on from the
/// edited scene; the edits made so far are still written by a later save.
class SceneEditor
{
  public:
    static constexpr float Snap = 0.1f;
    static constexpr float Nudge = 0.1f;
    static constexpr float TurnDegrees = 15.0f;

    /// Edits `scenePath` (the file the run started on); another scene reached in play is not edited.
    explicit SceneEditor(std::string scenePath);
    /// After every scene load: whatever was being edited belonged to the scene that went.
    void SceneStarted();
    /// Once a frame, after the input update: F3, and the edits while editing.
    void FrameEnded(const InputManager& input);
    /// Adds the outlines (debug lines) and the names and help lines (overlay) of this frame.
    void Draw(TextOverlay& overlay) const;

    bool IsEditing() const { return editing; }
    GameObject* Selected() const { return selected; }
    /// What the last save or refusal said, empty before any.
    const std::string& Status() const { return status; }

  private:
    struct Edit
    {
        enum Kind
        {
            Placed,     // moved or turned: `before` is the old local placement
            Removed,    // disabled, taken out of the file on saving
            Duplicated, // `object` is the copy of `original`
        };
        Kind kind = Placed;
        GameObject* object = nullptr;
        GameObject* original = nullptr;
        Transform2D before;
        /// The object's place in the file when the edit was made (for Duplicated: the original's).
        /// Edits are written in the order they were made, each where the file then holds its object.
        SceneFileEdits::Path path;
    };

    void Start();
    void Stop();
    void Pick(Vec2 world, bool again);
    void Drag(Vec2 world, bool snap);
    void Place(const Transform2D& before);
    void MoveBy(Vec2 delta);
    void TurnBy(float degrees);
    void Remove();
    void Duplicate();
    void Undo();
    void Save();
    static SceneFileEdits::Change ChangeOf(const Edit& edit);
    Vec2 MouseInWorld(const InputManager& input) const;

    std::string scenePath;
    bool editing = false;
    GameObject* selected = nullptr;
    /// This editing's edits, undone from the back.
    std::vector<Edit> edits;
    /// Edits of earlier editings of this scene run, not yet saved, in the file's terms.
    std::vector<SceneFileEdits::Change> pending;
    /// Removed objects: hidden while editing, deleted when the scene plays on.
    std::vector<GameObject*> removed;
    // The drag under way: where the mouse took hold and where the object stood then.
    bool dragging = false;
    Vec2 grabMouse;
    Vec2 grabWorld;
    Transform2D grabLocal;
    Vec2 lastPick{1e30f, 1e30f};
    std::string status;
};

} // namespace Engine
