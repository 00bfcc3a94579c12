/*
 * Keeps the feather count and the record of which objects gave feathers, and saves and loads both.
 * The count and the record are separate: Take only marks an object and Gain only counts, so a
 * caller needs both. Names from a file sit at the front of the list and this run's names follow.
 */
#include "game/player/PlayerFeathers.h"

#include "engine/core/Console.h"
#include "engine/objects/GameObject.h"
#include "engine/serialization/ISerializer.h"

#include <algorithm>

namespace Game
{

namespace
{
/// A number of feathers; one above MaxFeathers reads as MaxFeathers.
class GatheredCountKind final : public Engine::PropertyKind<uint32_t>
{
  public:
    void ReadTyped(Engine::ISerializer& serializer, const char* key, uint32_t& field) const override
    {
        uint32_t gathered = field;
        serializer.ReadUnsigned(key, &gathered);
        // A file that says 7 gives 3 and a console line; the field is written only after this cap.
        if (gathered > PlayerFeathers::MaxFeathers)
        {
            Engine::Console::Out() << "PlayerController Feathers " << gathered << " is above "
                                   << PlayerFeathers::MaxFeathers << ": " << PlayerFeathers::MaxFeathers
                                   << " used\n";
            gathered = PlayerFeathers::MaxFeathers;
        }
        field = gathered;
    }
};
const GatheredCountKind GatheredCount;
} // namespace

void PlayerFeathers::Gain()
{
    count = std::min(count + 1, MaxFeathers);
}

bool PlayerFeathers::Taken(const Engine::GameObject& feather) const
{
    if (std::find(takenIds.begin(), takenIds.end(), feather.id) != takenIds.end())
        return true;
    // Only the names from the file are compared; this run's feathers are told apart by id. With 2
    // loaded names and 1 added since, the third is not looked at, so taking one feather does not
    // block another of the same name.
    const auto loadedEnd = takenNames.begin() + static_cast<std::ptrdiff_t>(loadedNames);
    return std::find(takenNames.begin(), loadedEnd, feather.name) != loadedEnd;
}

void PlayerFeathers::Take(const Engine::GameObject& feather)
{
    takenIds.push_back(feather.id);
    // The name goes to the end and loadedNames stays as it is, which keeps the loaded names in
    // front. It is stored for the next save.
    takenNames.push_back(feather.name);
}

void PlayerFeathers::SetCount(uint32_t gathered)
{
    count = std::min(gathered, MaxFeathers);
}

void PlayerFeathers::RestoreTakenNames(std::vector<std::string> names)
{
    // This replaces the whole list, so every name in it now counts as loaded.
    takenNames = std::move(names);
    loadedNames = takenNames.size();
}

void PlayerFeathers::Describe(Engine::PropertyVisitor& visitor)
{
    static const Engine::MemberProperty<PlayerFeathers> names(&PlayerFeathers::ReadTakenNames,
                                                              &PlayerFeathers::WriteTakenNames);
    visitor.Value(Engine::PropertyKey("Feathers").WhenSet().NoCopy(), count, GatheredCount);
    visitor.Custom(Engine::PropertyKey("Taken_feathers").NoCopy(), *this, names);
}

void PlayerFeathers::ReadTakenNames(Engine::ISerializer& serializer, const char* key)
{
    std::vector<std::string> names = takenNames;
    serializer.ReadStringList(key, &names);
    RestoreTakenNames(std::move(names));
}

void PlayerFeathers::WriteTakenNames(Engine::ISerializer& serializer, const char* key)
{
    if (!takenNames.empty())
        serializer.WriteStringList(key, takenNames);
}

} // namespace Game
