/*
 * Polls the watched scene's files once per interval at the end of a frame and, when changed files
 * parse, sends the application into its Reload state with the same scene as the next one. The
 * reload spans two calls: FrameEnded remembers the placements and sets `reloading`, and
 * SceneStarted, once the scene has loaded, puts them back and clears it. Nothing is polled while
 * another scene runs.
 */
#include "engine/app/HotReload.h"

#include "engine/app/Application.h"
#include "engine/app/GameFacts.h"
#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/XMLSerializer.h"

#include <algorithm>

namespace Engine
{

namespace
{
bool IsObjectFile(const std::string& path)
{
    // The length check comes first because size() - 4 would wrap around for a shorter name, and
    // compare would throw.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".xml") == 0;
}

// Searches the spaces in order and takes the first child with the character's name; null when the
// game names none, no space has it, or it has no transform.
TransformComp* PlayerTransform()
{
    if (GameFacts::Get().characterName.empty())
        return nullptr;
    for (Space* space : Scene::Instance()->spaces)
        if (GameObject* player = space->FindChild(GameFacts::Get().characterName))
            return player->GetComponent<TransformComp>();
    return nullptr;
}

TransformComp* CameraTransform()
{
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera ? camera->transform : nullptr;
}
} // namespace

HotReload::HotReload(std::string scenePath) : scenePath(std::move(scenePath)) {}

void HotReload::SceneStarted()
{
    // Following the game into another scene stops the watching; coming back to this one starts it
    // again.
    watching = Scene::Instance()->currentPath == scenePath;
    if (watching)
        watcher.Watch(scenePath);
    if (reloading)
        PutBack();
    reloading = false;
    // Counted from the end of the load, so however long that took, the first look comes a full
    // interval later.
    nextPoll = Platform::Get().NowSeconds() + PollInterval;
}

void HotReload::FrameEnded()
{
    const double now = Platform::Get().NowSeconds();
    if (!watching || now < nextPoll)
        return;
    nextPoll = now + PollInterval;
    const std::vector<std::string> changed = watcher.Changed();
    if (changed.empty() || !ChangedFilesRead(changed))
        return;
    // Dropping only the changed file would not do: a file that names it may be held as a resource
    // too, so whatever the watcher lists for that path is forgotten and read afresh.
    for (const std::string& path : changed)
        for (const std::string& stale : watcher.NamersOf(path))
            ResourceManager::Instance()->Forget(stale);
    Console::Out() << "Reloading " << scenePath << ": " << changed.front() << " changed\n";
    // This has to happen while the old scene still stands, since its camera and character go with
    // it.
    Remember();
    Scene* scene = Scene::Instance();
    // The same path again: the scene reads it anew only when it does not take it for the running one.
    scene->currentPath.clear();
    scene->nextPath = scenePath;
    Application::Instance()->state = Application::Reload;
    reloading = true;
    ++reloads;
}

// Parses the files in full but keeps nothing of them; the result only decides whether the running
// scene may be given up. It stops at the first file that does not read, and the remaining ones
// wait for the next try.
bool HotReload::ChangedFilesRead(const std::vector<std::string>& changed)
{
    // The scene file is read on every reload, so it is checked even when only a resource changed.
    std::vector<std::string> files{scenePath};
    // Changed files without the ".xml" ending are not parsed here and cannot hold a reload back.
    // The search keeps the scene file from being read twice.
    for (const std::string& path : changed)
        if (IsObjectFile(path) && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    for (const std::string& path : files)
    {
        XMLSerializer reader(ISerializer::Reading);
        if (reader.LoadFile(path.c_str()))
            continue;
        const std::string line = path + ": " + reader.LastError();
        // The same error is printed once, however many later saves leave it standing.
        if (line != error)
            Console::Out() << "The scene is not reloaded: " << line << '\n';
        error = line;
        return false;
    }
    if (!error.empty())
        Console::Out() << "The scene reads again: " << scenePath << '\n';
    error.clear();
    return true;
}

void HotReload::Remember()
{
    // Cleared first, so a scene without a camera or character does not hand on a placement from an
    // earlier reload.
    camera.reset();
    player.reset();
    if (const TransformComp* transform = CameraTransform())
        camera = transform->local;
    if (const TransformComp* transform = PlayerTransform())
        player = transform->local;
}

void HotReload::PutBack()
{
    if (TransformComp* transform = CameraTransform(); transform && camera)
        transform->local = *camera;
    TransformComp* transform = PlayerTransform();
    if (!transform || !player || !transform->owner)
        return;
    // Only the position is carried over; rotation and scale come from the file just read, so a
    // designer's change to them shows. The camera above gets its whole transform back.
    transform->local.translateX = player->translateX;
    transform->local.translateY = player->translateY;
    // The body follows what the transform now says.
    const SetTransformEvent moved(transform->GetWorldTransform());
    for (Component* component : transform->owner->components)
        EventHandler::Instance()->SendTo(moved, component);
}

} // namespace Engine
