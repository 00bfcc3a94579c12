#include "game/player/PlayerFeathers.h"

#include "engine/objects/GameObject.h"

#include <algorithm>

namespace Game
{

void PlayerFeathers::Gain()
{
    count = std::min(count + 1, MaxFeathers);
}

bool PlayerFeathers::Taken(const Engine::GameObject& feather) const
{
    if (std::find(takenIds.begin(), takenIds.end(), feather.id) != takenIds.end())
        return true;
    const auto loadedEnd = takenNames.begin() + static_cast<std::ptrdiff_t>(loadedNames);
    return std::find(takenNames.begin(), loadedEnd, feather.name) != loadedEnd;
}

void PlayerFeathers::Take(const Engine::GameObject& feather)
{
    takenIds.push_back(feather.id);
    takenNames.push_back(feather.name);
}

void PlayerFeathers::SetCount(uint32_t gathered)
{
    count = std::min(gathered, MaxFeathers);
}

void PlayerFeathers::RestoreTakenNames(std::vector<std::string> names)
{
    takenNames = std::move(names);
    loadedNames = takenNames.size();
}

} // namespace Game
