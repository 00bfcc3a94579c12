/*
 * Keeps a pointer sprite on the mouse and a plate beside it that names the held tool key.
 * Initialize publishes the component through live, makes the two sprites and runs Update once, so
 * they are placed before the first regular frame. Update then picks the plate's texture and sizes
 * both pieces from the camera's view. The shown flag and shownHint together decide visibility, in
 * SetShown as well as in Update.
 */
#include "game/sandbox/SketchPointer.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::SketchPointer, Engine::LogicManager);

namespace
{
struct ToolHint
{
    char key;
    const char* texture;
};
// The order is a priority: HeldHint returns the first match, so with L and R both held the line
// plate shows. The first entry also gives a new plate its initial texture.
constexpr ToolHint Hints[] = {
    {'L', "./data/Textures/Sandbox/Hint_Line.png"},    {'R', "./data/Textures/Sandbox/Hint_Box.png"},
    {'C', "./data/Textures/Sandbox/Hint_Ellipse.png"}, {'M', "./data/Textures/Sandbox/Hint_Chain.png"},
    {'E', "./data/Textures/Sandbox/Hint_Delete.png"},  {'H', "./data/Textures/Sandbox/Hint_JointTool.png"},
    {'J', "./data/Textures/Sandbox/Hint_Joint.png"},   {'B', "./data/Textures/Sandbox/Hint_Rope.png"},
};

SketchPointer* live = nullptr;
} // namespace

SketchPointer* SketchPointer::Live()
{
    return live;
}

void SketchPointer::SetShown(bool value)
{
    if (shown == value)
        return;
    shown = value;
    if (sprites[Pointer])
        sprites[Pointer]->SetEnabled(shown);
    // The plate reappears only if a tool key was held at the last Update; otherwise it would show
    // an outdated hint.
    if (sprites[Hint])
        sprites[Hint]->SetEnabled(shown && shownHint != nullptr);
}

SketchPointer::SketchPointer()
{
    Engine::EventHandler::Instance()->Register(this, &SketchPointer::OnObjectDeleted);
}

SketchPointer::~SketchPointer()
{
    // A newer pointer may have taken over live, and the end of an older one must not clear it.
    if (live == this)
        live = nullptr;
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

const char* SketchPointer::HeldHint()
{
    for (const ToolHint& hint : Hints)
    {
        const Engine::InputManager::State state = SketchTool::Key(hint.key);
        if (state == Engine::InputManager::Triggered || state == Engine::InputManager::Held)
            return hint.texture;
    }
    return nullptr;
}

void SketchPointer::Initialize()
{
    live = this;
    MakePieces();
    Update();
}

void SketchPointer::MakePieces()
{
    // Guards against a second set when Initialize runs again while the pointer sprite exists.
    if (!owner || sprites[Pointer])
        return;
    // The pointer is made first, so if the plate fails the pointer still works alone and Update
    // stops before the plate's part.
    for (size_t i = 0; i < PieceCount; ++i)
    {
        Engine::Sprite* sprite = Engine::SpritePiece::Make(i == Pointer ? "SandboxPointer" : "SandboxHint",
                                                           i == Pointer ? PointerTexture : Hints[0].texture,
                                                           PointerLayer - static_cast<int>(i), "Sandbox pointer");
        if (!sprite)
            return;
        sprite->SetEnabled(i == Pointer && shown);
        sprites[i] = sprite;
        Engine::GameObject* piece = sprite->owner;
        SketchTool::AddToRoot(*this, piece);
        piece->Initialize();
    }
}

void SketchPointer::Update()
{
    Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    if (!camera || !camera->transform)
        return;
    const Engine::Vec2 mouse = SketchedBody::Mouse();
    if (!std::isfinite(mouse.x) || !std::isfinite(mouse.y))
        return;
    const float view = std::fabs(camera->transform->local.scaleY);
    const float side = view * PointerSize;
    const float tall = view * HintHeight;
    if (Engine::Sprite* pointer = sprites[Pointer])
        Engine::SpritePiece::Place(*pointer, mouse, {side, side});
    Engine::Sprite* hint = sprites[Hint];
    if (!hint)
        return;
    const char* held = HeldHint();
    // Comparing addresses is enough because both pointers come from the Hints table, and it avoids
    // resolving the texture on every frame a key is held.
    if (held && held != shownHint)
        hint->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(held);
    shownHint = held;
    hint->SetEnabled(shown && held != nullptr);
    // The offsets include half the plate's width and height. For a view of 20, side is 0.9 and
    // tall is 1, so an 8 by 1 plate is centred 4.54 right of the mouse and 1.04 below it.
    Engine::SpritePiece::Place(*hint, {mouse.x + side * 0.6f + tall * 4.0f, mouse.y - side * 0.6f - tall * 0.5f},
                               {tall * 8.0f, tall});
}

void SketchPointer::Shutdown()
{
    if (live == this)
        live = nullptr;
    Engine::SpritePiece::DestroyAll(sprites);
    // A new plate starts with the first hint's texture; a leftover value here could match the held
    // key and keep the right texture from being set.
    shownHint = nullptr;
}

void SketchPointer::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    for (Engine::Sprite*& sprite : sprites)
        event.Forget(sprite);
}

} // namespace Game
