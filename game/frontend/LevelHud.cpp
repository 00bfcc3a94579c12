/*
 * Keeps a small in-level display of feathers held and current brush in step with the character.
 * Create hangs the display under the main camera's object; Initialize then finds the character,
 * makes three sprites and fills them. Each Update calls Refresh, which compares the live values
 * with the last ones shown and swaps a texture only on a difference. The sprites array, the table
 * of places and the literal indices share one order: feather, count, brush. Any pointer may be
 * null, and a display without a character shows 0 feathers and no brush.
 */
#include "game/frontend/LevelHud.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::LevelHud, Engine::LogicManager);

namespace
{
constexpr const char* Blank = Engine::Sprite::DefaultTexturePath;

// Each piece's place and size as fractions of the view (the camera's scale), for a 9.6 x 5.4 view:
// a feather 0.42 high, its count beside it, the brush icon after a gap, all 0.2 from the top left.
struct Piece
{
    float x, y, w, h;
};
// Widths are divided by 9.6 and heights by 5.4, so the feather comes out 0.42 by 0.42 in that
// view. Its x of -0.455 lies 4.368 units left of the middle. The entries are in the order of
// `sprites`.
constexpr std::array<Piece, 3> Pieces{{
    {-0.455f, 0.425f, 0.42f / 9.6f, 0.42f / 5.4f},
    {-0.385f, 0.425f, 0.9f / 9.6f, 0.36f / 5.4f},
    {-0.300f, 0.425f, 0.46f / 9.6f, 0.46f / 5.4f},
}};
} // namespace

LevelHud::LevelHud()
{
    Engine::EventHandler::Instance()->Register(this, &LevelHud::OnObjectDeleted);
}

LevelHud::~LevelHud()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

const char* LevelHud::CountTexture(int feathers)
{
    static constexpr const char* Names[] = {
        "./data/Textures/Menu/Hud_Feathers_0.png", "./data/Textures/Menu/Hud_Feathers_1.png",
        "./data/Textures/Menu/Hud_Feathers_2.png", "./data/Textures/Menu/Hud_Feathers_3.png"};
    // The clamp keeps the index inside Names, so ShownFeathers must stay the index of its last
    // entry.
    return Names[std::clamp(feathers, 0, ShownFeathers)];
}

const char* LevelHud::BrushTexture(int kind)
{
    switch (kind)
    {
    case RigidKind:
        return "./data/Textures/UI/UI_Rigid.png";
    case ChainKind:
        return "./data/Textures/UI/UI_Chain.png";
    case BouncyKind:
        return "./data/Textures/UI/UI_Bouncy.png";
    default:
        return nullptr;
    }
}

LevelHud* LevelHud::Create()
{
    Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    Engine::GameObject* holder = camera ? camera->owner : nullptr;
    // Checked before anything is made, so a refusal leaves no stray object behind.
    if (!holder || !camera->transform)
    {
        Engine::Console::Out() << "Level display not made: the scene has no main camera\n";
        return nullptr;
    }
    LevelHud* hud = Engine::UnsavedObject::Make<LevelHud>("LevelHud", "Level display");
    if (hud)
        Engine::UnsavedObject::Attach(holder, hud);
    return hud;
}

void LevelHud::Initialize()
{
    FindCharacter();
    MakePieces();
    Refresh();
}

void LevelHud::FindCharacter()
{
    // Cleared first so that a failed search leaves null and not an earlier character. The first
    // "Player" that has a controller wins; one without is passed over and the next space is tried.
    // The brush manager may still be missing.
    player = nullptr;
    brushes = nullptr;
    for (const Engine::Space* space : Engine::Scene::Instance()->spaces)
        if (const Engine::GameObject* object = space->FindChild("Player"))
            if ((player = object->GetComponent<PlayerController>()))
            {
                brushes = object->GetComponent<BrushManager>();
                return;
            }
}

void LevelHud::MakePieces()
{
    // The first sprite marks the set as made, so initialising again adds no second set.
    if (!owner || sprites[0])
        return;
    for (size_t i = 0; i < Pieces.size(); ++i)
    {
        Engine::Sprite* sprite = Engine::SpritePiece::Make("LevelHud_" + std::to_string(i),
                                                           i == 0 ? FeatherTexture : Blank, HudLayer,
                                                           "Level display piece");
        // The pieces not made stay null, and the other methods skip them.
        if (!sprite)
            return;
        Engine::SpritePiece::Place(*sprite, {Pieces[i].x, Pieces[i].y}, {Pieces[i].w, Pieces[i].h});
        sprites[i] = sprite;
        Engine::UnsavedObject::Attach(owner, sprite);
    }
}

void LevelHud::Update()
{
    Refresh();
    if (MenuManager::Exists())
        MenuManager::Instance()->trial.WatchFinish(*Engine::Scene::Instance(), *MenuManager::Instance());
}

void LevelHud::Refresh()
{
    const int feathers = player ? player->FeatherCount() : 0;
    const IBrush* brush = brushes ? brushes->CurrentBrush() : nullptr;
    // -1 means no brush, while `shownBrush` starts at -2, so even having no brush counts as a
    // change on the first call and hides the icon.
    const int kind = brush ? brush->kind : -1;
    // The remembered value moves on only together with its sprite, so a change is not lost while
    // the piece is missing.
    if (feathers != shownFeathers && sprites[1])
    {
        sprites[1]->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(CountTexture(feathers));
        shownFeathers = feathers;
    }
    if (kind != shownBrush && sprites[2])
    {
        const char* path = BrushTexture(kind);
        sprites[2]->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(path ? path : Blank);
        // A kind without an icon disables the piece. `shown` is included so that changing brush
        // while the display is hidden does not bring the icon back.
        sprites[2]->SetEnabled(shown && path);
        shownBrush = kind;
    }
}

void LevelHud::SetShown(bool value)
{
    if (value == shown)
        return;
    shown = value;
    // The brush piece, index 2, returns only if its current kind has an icon; the other two follow
    // the flag alone.
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i])
            sprites[i]->SetEnabled(shown && (i != 2 || BrushTexture(shownBrush)));
}

void LevelHud::Shutdown()
{
    Engine::SpritePiece::DestroyAll(sprites);
    player = nullptr;
    brushes = nullptr;
}

void LevelHud::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    event.Forget(player);
    event.Forget(brushes);
    // Held by reference so that Forget can clear the array's entry itself, not a copy of it.
    for (Engine::Sprite*& sprite : sprites)
        event.Forget(sprite);
}

} // namespace Game
