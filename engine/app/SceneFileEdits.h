#pragma once
#include "engine/core/Transform2D.h"

#include <string>
#include <vector>

namespace Engine
{

class GameObject;

/// The editing mode's changes as the scene file sees them, and their writing back into that file.
/// An object is named by its path in the file: its space's name, then each object's name and how many
/// earlier siblings of the same name there are. Saving reads the file again and touches only what the
/// edits name: a placed object's "Translate" and "Rotate" where their values differ, a removed
/// object's element, a duplicate's element (written through the serializer) after its original. The
/// previous version is kept beside the file as "<file>.bak"; both files are written atomically.
class SceneFileEdits
{
  public:
    struct Step
    {
        std::string name;
        int occurrence = 0;
    };
    using Path = std::vector<Step>;
    struct Change
    {
        enum Kind
        {
            Placed,
            Removed,
            Inserted,
        };
        Kind kind = Placed;
        Path path;          // the object (for Inserted: the original the copy follows)
        Transform2D local;  // Placed: the placement to write
        std::string element; // Inserted: the copy's element as XML text
    };

    /// The path of a live object of the scene; empty for an object that no file holds (not saved, or
    /// outside a space).
    static Path PathOf(const GameObject& object);
    /// The object at `path` placed as the live object's transform says now.
    static Change Placed(const Path& path, const GameObject& object);
    static Change Removed(const Path& path);
    /// The live `copy` written after the object at `original`.
    static Change Inserted(const GameObject& copy, const Path& original);

    /// Writes `changes`, in order, into the scene file. False (with the reason in `message`) when the
    /// file cannot be read or written or an object is not found in it; the file is then unchanged.
    static bool Save(const std::string& path, const std::vector<Change>& changes, std::string& message);
};

} // namespace Engine
