/*
 * Times a level run, records its poses, replays the best run as a ghost and shows times at the
 * level's end and beside the menu's level buttons. SceneStarted chooses between a run and the
 * button times; Update then adds to `current` and places the ghost from `best` at the same step
 * index. WatchFinish shows the result once, and SceneEnded decides whether it replaces the stored
 * best. Pointers into the scene are dropped at both ends of a scene, while the run's level, time
 * and poses outlive it so that a checkpoint can continue them.
 */
#include "game/frontend/TimeTrial.h"

#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

namespace Game
{

namespace
{
// The end-of-level time: glyphs 0.6 high (0.375 wide) in a 9.6 x 5.4 view, above the view's middle;
// the best time 0.4 high under it. The glyphs of a level button sit right of it, 0.7 of its height.
constexpr float GlyphWidth = 0.375f;
constexpr float ViewWidth = 9.6f;
constexpr float ViewHeight = 5.4f;
constexpr int FinishLayer = 167;
constexpr float Gold[3] = {1.0f, 0.84f, 0.35f};


PlayerController* FindPlayer(const Engine::Scene& scene)
{
    Engine::GameObject* object = scene.FindObject(LevelProgress::PlayerPath);
    return object ? object->GetComponent<PlayerController>() : nullptr;
}

Engine::GameObject* MakeHolder(Engine::GameObject& parent, const char* name, Engine::Transform2D place)
{
    Engine::GameObject* object = Engine::UnsavedObject::Make(name, "Time display");
    if (!object)
        return nullptr;
    // The place is set before the object joins its parent and is initialised, so it starts out
    // where it belongs.
    object->GetComponent<Engine::TransformComp>()->local = place;
    parent.AddChild(object);
    object->Initialize();
    return object;
}
} // namespace

int TimeTrial::LevelIndex(const std::string& levelPath)
{
    for (int i = 0; i < LevelCount; ++i)
        if (LevelProgress::SamePath(levelPath, LevelProgress::Levels[i]))
            return i;
    return -1;
}

void TimeTrial::SceneStarted(const Engine::Scene& scene, const MenuManager& menu)
{
    // Pointers from the scene before must go first, as the code below fills them again only where
    // the new scene has the objects.
    DropSceneObjects();
    const int index = LevelIndex(LevelProgress::FinishedLevel(scene));
    if (menu.HasMainMenu() || index < 0)
    {
        // Reaching the main menu or a scene that is no level gives up the run, so entering any
        // level afterwards starts a new one.
        level = -1;
        if (menu.HasMainMenu())
            MakeButtonTimes(scene);
        return;
    }
    // A checkpoint of the same level goes on with the run; the level's own file starts one.
    if (index != level || LevelIndex(scene.currentPath) == index)
        StartRun(index, menu.progress.ghostShown);
    // The character has to be found before MakeGhost, which takes its space and layer from it.
    player = FindPlayer(scene);
    if (!best.poses.empty())
        MakeGhost();
    // Places the ghost before the first Update: hidden for a fresh run, and at the last recorded
    // step when a checkpoint continues one.
    MoveGhost();
}

void TimeTrial::StartRun(int index, bool showGhost)
{
    level = index;
    finishShown = false;
    current.Clear();
    current.Reserve();
    // Cleared even when the ghost is off, so poses of another level cannot stay behind; an empty
    // `best` means that SceneStarted makes no ghost.
    best.Clear();
    if (showGhost)
        GhostRun::Load(GhostRun::PathFor(LevelProgress::Levels[index]), best);
}

void TimeTrial::MakeGhost()
{
    // The ghost becomes a sibling of the character, so the character's owner is needed as well. If
    // any link is absent, there is no ghost.
    Engine::GameObject* character = player ? player->owner : nullptr;
    Engine::GameObject* space = character ? character->owner : nullptr;
    if (!space)
        return;
    const auto* look = character->GetComponent<Engine::SpriteAnimation>();
    ghostSprite = Engine::UnsavedObject::Make<Engine::SpriteAnimation>("Ghost", "Ghost");
    ghostPlace = ghostSprite ? ghostSprite->owner->GetComponent<Engine::TransformComp>() : nullptr;
    if (!ghostSprite)
        return;
    ghostSprite->Color = {0.75f, 0.9f, 1.0f, GhostAlpha};
    // One layer below the character, so that the character is drawn over its ghost; 99 serves when
    // it has no animation to read a layer from.
    Engine::SpritePiece::Dress(*ghostSprite, nullptr, look ? look->Z_Order - 1 : 99);
    // MoveGhost sets the cell from the recorded pose, so the animation must not advance by itself.
    ghostSprite->Playing = false;
    Engine::UnsavedObject::Attach(space, ghostSprite);
    ghost = ghostSprite->owner;
    // No sheet has been applied yet, which makes the first pose load its texture.
    ghostSheet = -1;
}

void TimeTrial::MoveGhost()
{
    if (!ghost || !ghostPlace || !ghostSprite)
        return;
    // Until the run's first step (the level's opening plays) and after the best run's last, no ghost.
    const size_t step = current.poses.size() - 1;
    // With 12 poses recorded the step is 11, so a best run of 11 poses or fewer has ended. With
    // none recorded the unsigned subtraction wraps to the largest value, but the empty test comes
    // first and the step is never used as an index.
    if (current.poses.empty() || step >= best.poses.size())
    {
        ghostSprite->SetEnabled(false);
        return;
    }
    const GhostRun::Pose& pose = best.poses[step];
    ghostPlace->local.translateX = pose.x;
    ghostPlace->local.translateY = pose.y;
    ghostPlace->local.scaleX = pose.scaleX;
    ghostPlace->local.scaleY = pose.scaleY;
    ghostPlace->local.rotation = pose.rotation;
    // The texture is looked up only when the sheet changes. An index outside the best run's sheet
    // list leaves the present texture in place.
    if (pose.sheet != ghostSheet && pose.sheet < best.sheets.size())
    {
        ghostSprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(best.sheets[pose.sheet]);
        ghostSheet = pose.sheet;
    }
    ghostSprite->Rows = pose.rows;
    ghostSprite->Columns = pose.columns;
    ghostSprite->Index = pose.cell;
    ghostSprite->SetEnabled(true);
}

void TimeTrial::Update(const MenuManager& menu)
{
    if (menu.HasMainMenu())
    {
        UpdateButtonTimes(menu);
        return;
    }
    // Time and poses stop together when the game is paused or the end zone is reached, which keeps
    // the final time fixed while the ending plays.
    if (level < 0 || !player || menu.IsPaused() || player->EndZoneReached())
        return;
    // The pose is recorded before MoveGhost runs, because the ghost's step is the index of the
    // newest pose.
    if (const Engine::TransformComp* place = player->owner ? player->owner->GetComponent<Engine::TransformComp>() : nullptr)
        current.Record(place->GetWorldTransform(), player->owner->GetComponent<Engine::SpriteAnimation>());
    current.seconds += static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
    MoveGhost();
}

void TimeTrial::WatchFinish(const Engine::Scene& scene, const MenuManager& menu)
{
    if (level >= 0 && player && player->EndZoneReached() && !finishShown)
        ShowFinish(scene, menu);
}

void TimeTrial::ShowFinish(const Engine::Scene& scene, const MenuManager& menu)
{
    // Set before anything can fail, so a scene without a camera reports it once instead of on each
    // call of WatchFinish.
    finishShown = true;
    const float before = menu.progress.bestTimes[static_cast<size_t>(level)];
    // A stored time of 0 or less means that the level has no best yet. The old best is still in
    // the record here, since SceneEnded replaces it later.
    const bool newBest = before <= 0.0f || current.seconds < before;
    Engine::Console::Out() << "Level time " << TimeReadout::Text(current.seconds);
    if (newBest)
        Engine::Console::Out() << ", a new best\n";
    else
        Engine::Console::Out() << ", best " << TimeReadout::Text(before) << '\n';
    const Engine::Camera* camera = scene.mainCamera;
    if (!camera || !camera->owner)
    {
        Engine::Console::Out() << "Level time not shown: the scene has no main camera\n";
        return;
    }
    Engine::Transform2D place;
    place.translateY = 0.22f;
    // Eight glyphs of 0.375 are 3 wide, 0.3125 of the view's 9.6; the height is 0.6 of 5.4, about
    // 0.111. The holder hangs under the camera's object, so its scale is given in fractions of the
    // view.
    place.scaleX = TimeReadout::GlyphCount * GlyphWidth / ViewWidth;
    place.scaleY = 0.6f / ViewHeight;
    finishHolder = MakeHolder(*camera->owner, "LevelTime", place);
    if (!finishHolder)
        return;
    finishTime.Make(*finishHolder, -0.5f, 1.0f / TimeReadout::GlyphCount, FinishLayer);
    if (newBest)
        finishTime.Show(current.seconds, Gold[0], Gold[1], Gold[2]);
    else
        finishTime.Show(current.seconds, 1.0f, 1.0f, 1.0f);
}

bool TimeTrial::SceneEnded(const std::string& finished, MenuManager& menu)
{
    DropSceneObjects();
    const int index = LevelIndex(finished);
    // Leaving without finishing this level returns here with `level` and `current` untouched, so a
    // respawn at a checkpoint can go on with the run.
    if (index < 0 || index != level || current.seconds <= 0.0f)
        return false;
    // The run is over from here on, better or not; the next start of the same level sees a
    // different index and begins afresh.
    level = -1;
    float& kept = menu.progress.bestTimes[static_cast<size_t>(index)];
    // An equal time does not count as better, so the earlier run and its ghost stay.
    if (kept > 0.0f && kept <= current.seconds)
        return false;
    kept = current.seconds;
    if (current.Save(GhostRun::PathFor(LevelProgress::Levels[index])))
        Engine::Console::Out() << "Best run of " << LevelProgress::Levels[index]
                               << " kept: " << current.poses.size() << " steps\n";
    // The result tells that the time in the record changed, whether or not the ghost file could be
    // written.
    return true;
}

void TimeTrial::MakeButtonTimes(const Engine::Scene& scene)
{
    for (const Engine::Space* space : scene.spaces)
        if (space)
            for (Engine::GameObject* object : space->children)
                if (auto* button = object ? object->GetComponent<LoadButton>() : nullptr)
                {
                    // Beside the button on the side away from the menu's middle (buttons stand in
                    // pairs), 0.7 of its height; places are fractions of the button's size.
                    const auto* place = object->GetComponent<Engine::TransformComp>();
                    // The sizes below divide by the button's width, so a button without a positive
                    // size gets no time.
                    if (!place || place->local.scaleX <= 0.0f || place->local.scaleY <= 0.0f)
                        continue;
                    const float height = 0.7f;
                    // Dividing by the button's width undoes its stretching, so the glyphs keep
                    // their shape. A button 4 wide and 1 high gives 0.7 * 1 * 0.625 / 4 = 0.109375
                    // per glyph.
                    const float width = height * place->local.scaleY * (GlyphWidth / 0.6f) / place->local.scaleX;
                    const float side = place->local.translateX < -0.01f ? -1.0f : 1.0f;
                    Engine::Transform2D local;
                    // From the button's middle: half the button, a gap of 0.04, then half the
                    // readout. In the same example that is 0.5 + 0.04 + 0.4375 = 0.9775, to the
                    // left for buttons left of the middle.
                    local.translateX = side * (0.5f + 0.04f + width * TimeReadout::GlyphCount * 0.5f);
                    local.scaleX = width * TimeReadout::GlyphCount;
                    local.scaleY = height;
                    ButtonTime entry;
                    entry.button = button;
                    entry.holder = MakeHolder(*object, "BestTime", local);
                    if (!entry.holder)
                        continue;
                    const int z = button->sprite ? button->sprite->Z_Order + 1 : 13;
                    entry.readout.Make(*entry.holder, -0.5f, 1.0f / TimeReadout::GlyphCount, z);
                    // Hidden until UpdateButtonTimes finds a best time for the button's level.
                    entry.readout.SetShown(false);
                    buttonTimes.push_back(std::move(entry));
                }
}

void TimeTrial::UpdateButtonTimes(const MenuManager& menu)
{
    for (ButtonTime& entry : buttonTimes)
    {
        if (!entry.button)
            continue;
        // Comparing the path costs nothing; naming its level does, so only a new path is named.
        if (entry.button->path != entry.path)
        {
            entry.path = entry.button->path;
            entry.level = LevelIndex(entry.path);
        }
        const int index = entry.level;
        // A button that opens no level counts as having no time, which also keeps -1 from being
        // used as an index.
        const float seconds = index < 0 ? 0.0f : menu.progress.bestTimes[static_cast<size_t>(index)];
        // Beside a locked or hidden button nothing shows.
        const bool show = seconds > 0.0f && entry.button->IsEnabled() && entry.button->sprite &&
                          entry.button->sprite->IsEnabled();
        // This goes before Show, which enables glyphs only while the readout is marked as shown.
        if (show != entry.readout.shown)
            entry.readout.SetShown(show);
        if (show)
            entry.readout.Show(seconds, Gold[0], Gold[1], Gold[2]);
    }
}

// Leaves level, current, best and finishShown alone, as these belong to the run and not to the
// scene.
void TimeTrial::DropSceneObjects()
{
    // The scene's objects go with the scene: only the pointers are dropped.
    ghost = nullptr;
    ghostPlace = nullptr;
    ghostSprite = nullptr;
    ghostSheet = -1;
    player = nullptr;
    finishHolder = nullptr;
    // A fresh readout forgets its sprites without destroying them, unlike TimeReadout::Destroy.
    finishTime = TimeReadout{};
    buttonTimes.clear();
}

void TimeTrial::Forget(const Engine::IBase* object)
{
    // The object, its transform and its sprite are used together, so losing one of them drops all
    // three.
    if (object == ghost || object == ghostPlace || object == ghostSprite)
    {
        ghost = nullptr;
        ghostPlace = nullptr;
        ghostSprite = nullptr;
    }
    if (player && (object == player || object == player->owner))
        player = nullptr;
    if (object == finishHolder)
        finishHolder = nullptr;
    finishTime.Forget(object);
    for (ButtonTime& entry : buttonTimes)
    {
        // Reads the button's owner, so the deletion has to be reported while the button still
        // exists. The entry stays in the list, and UpdateButtonTimes skips it.
        if (entry.button && (object == entry.button || object == entry.button->owner))
            entry.button = nullptr;
        if (object == entry.holder)
            entry.holder = nullptr;
        entry.readout.Forget(object);
    }
}

void TimeTrial::Shutdown()
{
    DropSceneObjects();
    level = -1;
    current.Clear();
    best.Clear();
}

} // namespace Game
