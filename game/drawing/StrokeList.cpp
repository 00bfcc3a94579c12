/*
 * Keeps a vector of strokes and a map from each stroke to its index in step, so lookup and removal
 * need no search through the vector.
 */
#include "game/drawing/StrokeList.h"

#include "engine/objects/GameObject.h"

namespace Game
{

void StrokeList::Add(Engine::GameObject* stroke)
{
    if (!stroke || !places.emplace(stroke, strokes.size()).second)
        return;
    strokes.push_back(stroke);
}

bool StrokeList::Remove(const Engine::IBase* object)
{
    const auto at = object ? places.find(object) : places.end();
    if (at == places.end())
        return false;
    RemoveAt(at->second);
    return true;
}

void StrokeList::RemoveAt(size_t i)
{
    Engine::GameObject* last = strokes.back();
    places.erase(strokes[i]);
    // Skipped for the last stroke, whose erased map entry would otherwise return. Removing A from
    // A B C leaves C B.
    if (last != strokes[i])
    {
        strokes[i] = last;
        places[last] = i;
    }
    strokes.pop_back();
}

void StrokeList::TakeAll(Objects& out)
{
    out.clear();
    out.swap(strokes);
    places.clear();
}

} // namespace Game
