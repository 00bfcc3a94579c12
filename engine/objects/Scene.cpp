/*
 * Keeps the list of spaces sorted by layer, switches between scene files, and reads and writes
 * their contents. Load parses the requested file, or its fallback, before it gives up the running
 * scene, and then hands the parsed document to Deserialize. Deserialize takes resources first,
 * then archetype paths, then spaces, drawing loading-screen frames in between. Serialize writes
 * the same three sections back. Spaces carry an inScene flag that must agree with the list, so
 * changes to the list go together with changes to the flag.
 */
#include "engine/objects/Scene.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/XMLSerializer.h"

#include <algorithm>
#include <exception>

namespace Engine
{

void Scene::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void Scene::Shutdown()
{
    RemoveAllSpaces();
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

void Scene::RemoveAllSpaces()
{
    // The space is unlisted and its flag cleared before Destroy, so neither Space::Destroy nor the
    // destructor searches the list again. The list is looked at afresh on each pass, and the
    // highest layer goes first.
    while (!spaces.empty())
    {
        Space* space = spaces.back();
        spaces.pop_back();
        space->inScene = false;
        space->Destroy();
    }
}

void Scene::ShowError(const std::string& text) const
{
    Console::Out() << text << '\n';
    Console::Flush();
    Platform::Get().ShowMessageBox(text, "ERROR", MessageBoxIcon::Error);
}

void Scene::Load()
{
    if (nextPath.empty() || nextPath == currentPath)
        return;
    XMLSerializer reader(ISerializer::Reading);
    // Parsing happens while the old spaces are still alive; a return from this block leaves them
    // as they were.
    if (!reader.LoadFile(PlayerFiles::ForReading(nextPath).c_str()))
    {
        const auto fallback = fallbacks.find(nextPath);
        // A fallback that names the same path is not tried, since that file has just failed to
        // load.
        if (fallback == fallbacks.end() || fallback->second == nextPath ||
            !reader.LoadFile(PlayerFiles::ForReading(fallback->second).c_str()))
        {
            ShowError("No valid XML format!\n" + nextPath);
            return;
        }
        Console::Out() << "Cannot read " << nextPath << ": reading " << fallback->second << " instead\n";
        // From here on the fallback counts as the requested scene: error messages and currentPath
        // name the file really read. The comparison with currentPath is already past, so falling
        // back to the current level reads it again.
        nextPath = fallback->second;
    }
    RemoveAllSpaces();
    // Deserialize only inserts into this collection, so paths of the previous scene would linger
    // without the clear.
    Factory::Instance()->archetypes.clear();
    // The document is already parsed: read it here rather than parsing the file a second time.
    try
    {
        Deserialize(reader);
    }
    catch (const Error& error)
    {
        ShowError(std::string(error.what()) + "\n" + nextPath);
    }
    catch (const std::exception& e)
    {
        ShowError(std::string("Failed to read scene ") + nextPath + ": " + e.what());
    }
    catch (...)
    {
        ShowError("Failed to read scene " + nextPath);
    }
    // An exception leaves Deserialize before its own TearDown, and the loading space would
    // otherwise stay in the scene.
    if (loadingScreen.IsActive())
        loadingScreen.TearDown();
    currentPath = nextPath;
    nextPath.clear();
}

void Scene::AddSpace(Space* space)
{
    // Finds the first space with a greater layer, so equal layers keep insertion order: adding
    // layer 1 to 0, 1, 1, 3 puts it just before the 3. The binary search relies on the list being
    // sorted; to change the layer of a listed space, remove it and add it again.
    const auto at = std::upper_bound(spaces.begin(), spaces.end(), space->layer,
                                     [](uint32_t layer, const Space* s) { return layer < s->layer; });
    spaces.insert(at, space);
    space->inScene = true;
}

void Scene::RemoveSpace(Space* space)
{
    // Only unlists the space, without deleting it. A space that is not in the list is left alone,
    // flag included.
    const auto it = std::find(spaces.begin(), spaces.end(), space);
    if (it != spaces.end())
    {
        spaces.erase(it);
        space->inScene = false;
    }
}

Space* Scene::FindSpace(const std::string& spaceName) const
{
    for (Space* s : spaces)
        if (s->name == spaceName)
            return s;
    return nullptr;
}

GameObject* Scene::FindObject(const std::string& path) const
{
    const size_t slash = path.find('/');
    const std::string spaceName = slash == std::string::npos ? path : path.substr(0, slash);
    std::string rest = slash == std::string::npos ? path : path.substr(slash + 1);
    // For "A/B/C" the space is "A" and the rest is "B/C"; the loop then looks up "B" among the
    // space's children and "C" among those of "B".
    GameObject* current = FindSpace(spaceName);
    if (!current)
        return nullptr;
    size_t start = 0;
    while (true)
    {
        const size_t end = rest.find('/', start);
        const std::string part =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        current = current->FindChild(part);
        if (!current || end == std::string::npos)
            return current;
        start = end + 1;
    }
}

void Scene::Deserialize(ISerializer& serializer)
{
    if (ISerializer* resources = serializer.GetChild("Resources"))
    {
        std::vector<std::string> listed;
        resources->ReadStringList("ResourcePaths", &listed);
        resourcePaths = std::set<std::string>(listed.begin(), listed.end());
        const std::vector<std::string> missing = ResourceManager::Instance()->RetainOnly(resourcePaths);
        // The screen exists only when the file has a "Resources" section, which is why the later
        // steps ask IsActive first.
        loadingScreen.Build();
        for (const std::string& path : missing)
        {
            // One frame is drawn after each loaded path, so the animation advances per resource
            // and not by elapsed time.
            ResourceManager::Instance()->Load(path);
            loadingScreen.Step();
        }
    }
    if (ISerializer* archetypes = serializer.GetChild("Archetypes"))
    {
        std::vector<std::string> paths;
        archetypes->ReadStringList("ArchetypePaths", &paths);
        Factory::Instance()->archetypes.insert(paths.begin(), paths.end());
    }
    if (loadingScreen.IsActive())
        loadingScreen.ResetBar();
    if (ISerializer* list = serializer.GetChild("Spaces"))
    {
        const double started = Platform::Get().NowSeconds();
        for (ISerializer* node = list->GetChild(nullptr); node; node = node->GetNextSibling())
        {
            Space* space = Factory::Instance()->CreateSpace("");
            if (!space)
            {
                Console::Out()
                    << "Object Creator not found! (no space creator: the remaining spaces are skipped)\n";
                break;
            }
            // Listed before it is read, so the scene already holds the space when its
            // SpaceLoadedEvent goes out. Until it is moved below, its place may not fit its layer;
            // RemoveSpace searches linearly and is not disturbed by that.
            AddSpace(space);
            space->Deserialize(*node);
            // The layer is known only now: put the space where its layer belongs.
            RemoveSpace(space);
            AddSpace(space);
            // The start time is not reset, so once half a second has passed every further space
            // draws a frame. Spaces finishing after 0.3, 0.6 and 0.7 seconds give frames for the
            // last two only.
            if (loadingScreen.IsActive() && Platform::Get().NowSeconds() - started > 0.5)
                loadingScreen.Step();
        }
    }
    if (loadingScreen.IsActive())
        loadingScreen.TearDown();
}

void Scene::Serialize(ISerializer& serializer)
{
    ISerializer* resources = serializer.CreateChild("Resources");
    const std::set<std::string> held = ResourceManager::Instance()->HeldNonDefaultPaths();
    // Held paths are merged into the listed ones, so a path from the file stays listed even when
    // nothing holds it now.
    resourcePaths.insert(held.begin(), held.end());
    resources->WriteStringList("ResourcePaths",
                               std::vector<std::string>(resourcePaths.begin(), resourcePaths.end()));
    serializer.CloseChild(resources);

    ISerializer* archetypes = serializer.CreateChild("Archetypes");
    const auto& paths = Factory::Instance()->archetypes;
    archetypes->WriteStringList("ArchetypePaths", std::vector<std::string>(paths.begin(), paths.end()));
    serializer.CloseChild(archetypes);

    ISerializer* list = serializer.CreateChild("Spaces");
    for (Space* space : spaces)
    {
        if (space->name == "Editor")
            continue;
        // The node is named after the space's type, but Deserialize walks the nodes in order
        // without looking at that name.
        ISerializer* node = list->CreateChild(space->GetType()->name.c_str());
        space->Serialize(*node);
        list->CloseChild(node);
    }
    serializer.CloseChild(list);
}

void Scene::KeepStepPoses()
{
    // Reaches the transforms registered with a space, which TransformComp::Initialize does.
    for (Space* space : spaces)
        for (TransformComp* transform : space->transforms)
            transform->KeepStepPose();
}

} // namespace Engine
