#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Engine
{
class GameObject;
class IBase;
} // namespace Engine

namespace Game
{

/// The stroke objects of one brush manager, in the order they were added (removing one moves the last
/// into its place), with a constant-time answer to "is this object one of them?". Owns nothing: the
/// manager takes a stroke out before it is deleted.
class StrokeList
{
  public:
    using Objects = std::vector<Engine::GameObject*>;

    bool Contains(const Engine::IBase* object) const { return object && places.count(object) != 0; }
    /// Adds the stroke at the end; a stroke already listed (or null) is left as it is.
    void Add(Engine::GameObject* stroke);
    /// Takes the object out (the last stroke takes its place); false when it was not listed.
    bool Remove(const Engine::IBase* object);
    /// Takes out the stroke at `i` (the last stroke takes its place).
    void RemoveAt(size_t i);
    /// Empties the list, leaving its strokes, in order, in `out`.
    void TakeAll(Objects& out);

    size_t size() const { return strokes.size(); }
    bool empty() const { return strokes.empty(); }
    Engine::GameObject* operator[](size_t i) const { return strokes[i]; }
    Engine::GameObject* front() const { return strokes.front(); }
    Engine::GameObject* back() const { return strokes.back(); }
    Objects::const_iterator begin() const { return strokes.begin(); }
    Objects::const_iterator end() const { return strokes.end(); }

  private:
    Objects strokes;
    /// Where each listed stroke stands in `strokes`.
    std::unordered_map<const Engine::IBase*, size_t> places;
};

} // namespace Game
