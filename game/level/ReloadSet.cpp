/*
 * Snapshots a list of scene objects to a file and later swaps the live objects for that snapshot.
 * Initialize fixes the file name and saves the set, DestroySet removes the live objects and
 * RecreateSet loads them again, so both files and names depend on Initialize having run first.
 * Destruction is deferred, which is why Teleporter leaves an update between DestroySet and
 * RecreateSet.
 */
#include "game/level/ReloadSet.h"

#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/serialization/ISerializer.h"

#include <cstdint>
#include <cstdio>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ReloadSet, Engine::LogicManager);

namespace
{
// Longest encoded name kept whole: the file name stays well below the usual 255-byte limit.
constexpr size_t MaxEncoded = 160;

bool Plain(unsigned char c)
{
    // Spelled-out ranges, unlike std::isalnum, do not change with the locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

uint64_t Fnv1a(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
} // namespace

std::string ReloadSet::SetFileFor(const std::string& objectName)
{
    std::string encoded;
    // Bytes are taken as unsigned: a negative char would not print as two hex digits. '%' is
    // escaped too, so "a b" gives "a%20b" while "a%20b" gives "a%2520b".
    for (unsigned char c : objectName)
    {
        if (Plain(c))
            encoded += static_cast<char>(c);
        else
        {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    // With hash and suffix the file name has at most 160 + 17 + 11 = 188 bytes. The hash covers
    // the whole name, so what lies behind the cut still counts, and '~' occurs in no uncut name.
    if (encoded.size() > MaxEncoded)
    {
        char hash[24];
        std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(objectName)));
        encoded = encoded.substr(0, MaxEncoded) + hash;
    }
    return std::string(Folder) + encoded + Suffix;
}

void ReloadSet::Initialize()
{
    setFile = SetFileFor(owner ? owner->name : name);
    Engine::Scene* scene = Engine::Scene::Instance();
    std::vector<Engine::GameObject*> found;
    for (const std::string& path : objects)
        if (Engine::GameObject* object = scene->FindObject(path))
            found.push_back(object);
    if (!Engine::Factory::Instance()->SaveSet(found, setFile))
        Engine::Console::Out() << "Reload set " << (owner ? owner->name : name) << ": cannot write "
                               << setFile << '\n';
}

void ReloadSet::DestroySet()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    // Paths are looked up afresh instead of keeping pointers from Initialize, so objects already
    // gone are skipped and recreated ones are found.
    for (const std::string& path : objects)
        if (Engine::GameObject* object = scene->FindObject(path))
            object->Destroy();
}

std::vector<Engine::GameObject*> ReloadSet::RecreateSet()
{
    Engine::GameObject* space = owner ? owner->GetRoot() : nullptr;
    if (!space)
        space = owner;
    if (!space)
        return {};
    std::vector<Engine::GameObject*> created = Engine::Factory::Instance()->LoadSet(setFile, space);
    // Runs after the whole set is loaded, so each object initialises with the others already
    // created.
    for (Engine::GameObject* object : created)
        object->Initialize();
    return created;
}

void ReloadSet::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Objects", objects);
}

} // namespace Game
