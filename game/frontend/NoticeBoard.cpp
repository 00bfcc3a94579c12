/*
 * Shows short notices over the camera view, plus a dark veil for deaths and level starts. Each
 * Update first lets Watch compare the brushes held, the save counters and the dying state with
 * what it saw last, then lets Animate fade the pieces. Initialize takes the first readings, so
 * that only later changes count as news. The character, its brushes and the contraption keys
 * belong to other objects; any of them may be null, and deletion events clear the pointers.
 */
#include "game/frontend/NoticeBoard.h"

#include "engine/app/Application.h"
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
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/FeatherPuff.h"
#include "game/player/PlayerController.h"
#include "game/sandbox/ContraptionKeys.h"

#include <algorithm>
#include <functional>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::NoticeBoard, Engine::LogicManager);

namespace
{
constexpr const char* Blank = Engine::Sprite::DefaultTexturePath;
constexpr const char* ScreenshotSaved = "./data/Textures/Menu/Notice_ScreenshotSaved.png";
constexpr const char* ContraptionSaved = "./data/Textures/Menu/Notice_ContraptionSaved.png";
constexpr const char* ContraptionLoaded = "./data/Textures/Menu/Notice_ContraptionLoaded.png";

// Offsets are measured from the middle of the view: a y of 0.30 in a view 5.4 high lies 1.62 above
// the centre. The rows are indexed by Piece, so their order has to follow that enum. The veil is 2
// percent larger than the view to leave no open edge.
struct Place
{
    float x, y, w, h;
};
// Fractions of a 9.6 x 5.4 view: the banner 8 x 0.5 under the top, the line 4 x 0.4 above the
// bottom, the veil over everything.
constexpr std::array<Place, NoticeBoard::PieceCount> Places{{
    {0.0f, 0.30f, 8.0f / 9.6f, 0.5f / 5.4f},
    {0.0f, -0.40f, 4.0f / 9.6f, 0.4f / 5.4f},
    {0.0f, 0.0f, 1.02f, 1.02f},
}};

// Walks the object trees of all spaces with an explicit stack, testing the spaces themselves too.
// The last entry is taken first, so among several matches the one returned need not be the first
// in scene order. Null means no match.
Engine::GameObject* FindWith(const std::function<bool(const Engine::GameObject&)>& test)
{
    std::vector<Engine::GameObject*> open;
    for (Engine::Space* space : Engine::Scene::Instance()->spaces)
        open.push_back(space);
    while (!open.empty())
    {
        Engine::GameObject* object = open.back();
        open.pop_back();
        if (test(*object))
            return object;
        open.insert(open.end(), object->children.begin(), object->children.end());
    }
    return nullptr;
}
} // namespace

NoticeBoard::NoticeBoard()
{
    Engine::EventHandler::Instance()->Register(this, &NoticeBoard::OnObjectDeleted);
}

NoticeBoard::~NoticeBoard()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

// Null for other kinds, which Show takes as nothing to display.
const char* NoticeBoard::PickUpTexture(int kind)
{
    switch (kind)
    {
    case RigidKind:
        return "./data/Textures/Menu/Notice_Rigid.png";
    case ChainKind:
        return "./data/Textures/Menu/Notice_Chain.png";
    case BouncyKind:
        return "./data/Textures/Menu/Notice_Bouncy.png";
    default:
        return nullptr;
    }
}

// Returns null when there is no camera with an owner and a transform, or when the board cannot be
// made. It hangs on the camera's object.
NoticeBoard* NoticeBoard::Create(bool veiled)
{
    Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    Engine::GameObject* holder = camera ? camera->owner : nullptr;
    if (!holder || !camera->transform)
        return nullptr;
    NoticeBoard* board = Engine::UnsavedObject::Make<NoticeBoard>("NoticeBoard", "Notice board");
    if (!board)
        return nullptr;
    // Set before the board is attached; Initialize does not reset it, so its first Animate already
    // shows the veil.
    board->veil = veiled ? 1.0f : 0.0f;
    Engine::UnsavedObject::Attach(holder, board);
    return board;
}

// The companions are looked up first because the readings below come from them.
void NoticeBoard::Initialize()
{
    FindCompanions();
    MakePieces();
    // What the character holds as the scene starts is not news; neither are earlier saves.
    heldBrushes = HeldBrushes();
    screenshots = Engine::Application::Instance()->ScreenshotsSaved();
    saves = keys ? keys->saves : 0;
    loads = keys ? keys->loads : 0;
    dying = false;
    // A step of zero applies the starting veil without using up any of its time.
    Animate(0.0f);
}

// The brushes are taken from the same object as the controller. Whatever is not found stays null:
// HeldBrushes then reports none, and Watch skips the keys or the dying check.
void NoticeBoard::FindCompanions()
{
    Engine::GameObject* character = FindWith([](const Engine::GameObject& o)
                                             { return o.name == "Player" && o.GetComponent<PlayerController>(); });
    player = character ? character->GetComponent<PlayerController>() : nullptr;
    brushes = character ? character->GetComponent<BrushManager>() : nullptr;
    Engine::GameObject* holder =
        FindWith([](const Engine::GameObject& o) { return o.GetComponent<ContraptionKeys>() != nullptr; });
    keys = holder ? holder->GetComponent<ContraptionKeys>() : nullptr;
}

// Does nothing if the first piece already exists, so a repeated Initialize makes no second set. If
// a piece cannot be made the rest stay null, which Show and Animate allow for.
void NoticeBoard::MakePieces()
{
    if (!owner || sprites[0])
        return;
    for (size_t i = 0; i < Places.size(); ++i)
    {
        Engine::Sprite* sprite = Engine::SpritePiece::Make("Notice_" + std::to_string(i), Blank,
                                                           i == Veil ? VeilLayer : BoardLayer, "Notice piece");
        if (!sprite)
            return;
        Engine::SpritePiece::Place(*sprite, {Places[i].x, Places[i].y}, {Places[i].w, Places[i].h});
        // The veil is the night's ink; the notices bring their own colours.
        sprite->Color = i == Veil ? Engine::Color{0.06f, 0.03f, 0.09f, 0.0f} : Engine::Color{1, 1, 1, 0};
        sprite->SetEnabled(false);
        sprites[i] = sprite;
        Engine::UnsavedObject::Attach(owner, sprite);
    }
}

// One bit per kind, at the position of the kind's value: a kind of value 2 sets the bit worth 4.
// Kinds therefore have to stay below the width of unsigned.
unsigned NoticeBoard::HeldBrushes() const
{
    unsigned held = 0;
    if (brushes)
        for (int kind : {RigidKind, ChainKind, BouncyKind})
            if (brushes->HasBrush(kind))
                held |= 1u << kind;
    return held;
}

// A new notice replaces the one its piece is showing and starts the fade from the beginning. The
// veil is refused, as Animate drives it by its own value.
void NoticeBoard::Show(Piece piece, const char* texture, float seconds)
{
    if (piece == Veil || !sprites[piece] || !texture)
        return;
    sprites[piece]->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(texture);
    left[piece] = length[piece] = seconds;
}

void NoticeBoard::Watch()
{
    const unsigned held = HeldBrushes();
    // Bits set now but not before: held 110 after 010 gives 100. A brush that is lost shows
    // nothing, but getting it back is news again.
    const unsigned gained = held & ~heldBrushes;
    heldBrushes = held;
    for (int kind : {ChainKind, BouncyKind, RigidKind})
        if (gained & (1u << kind))
        {
            Show(Banner, PickUpTexture(kind), BannerSeconds);
            // The banner has room for one notice, so the first match in this order wins. Other
            // brushes gained in the same frame are already recorded as held and are not announced
            // later.
            break;
        }
    const unsigned shots = Engine::Application::Instance()->ScreenshotsSaved();
    // The three checks share the Line piece, so when several counters change in one frame the last
    // one shown stays: loaded over saved, saved over screenshot.
    if (shots != screenshots)
        Show(Line, ScreenshotSaved, LineSeconds);
    screenshots = shots;
    if (keys && keys->saves != saves)
        Show(Line, ContraptionSaved, LineSeconds);
    if (keys && keys->loads != loads)
        Show(Line, ContraptionLoaded, LineSeconds);
    saves = keys ? keys->saves : 0;
    loads = keys ? keys->loads : 0;
    const bool nowDying = player && (player->Dying() || player->Dead());
    // The start of dying triggers the puff once; it can come again after a frame in which the
    // character is neither dying nor dead.
    if (nowDying && !dying)
        PuffAtCharacter();
    dying = nowDying;
}

void NoticeBoard::PuffAtCharacter()
{
    Engine::GameObject* character = player ? player->owner : nullptr;
    const auto* transform = character ? character->GetComponent<Engine::TransformComp>() : nullptr;
    if (!transform)
        return;
    const Engine::Transform2D at = transform->GetWorldTransform();
    const Engine::Vec2 spot{at.translateX, at.translateY};
    // The running count of deaths goes into the seed along with the spot, so a repeated death at
    // the same place passes a different number.
    puff = FeatherPuff::Burst(character->GetRoot(), spot, FeatherPuff::SeedFor(spot, ++deaths));
}

void NoticeBoard::Animate(float dt)
{
    for (size_t i = 0; i < left.size(); ++i)
    {
        Engine::Sprite* sprite = sprites[i];
        if (!sprite)
            continue;
        left[i] = std::max(0.0f, left[i] - dt);
        const float shown = length[i] - left[i];
        // The smallest of three ramps: full strength, the rise since the start and the fall before
        // the end. Halfway through FadeInSeconds it is 0.5, and with a quarter of FadeOutSeconds
        // left it is 0.25. A notice too short for both ramps does not reach full strength.
        const float alpha = left[i] <= 0.0f ? 0.0f
                                             : std::min({1.0f, shown / FadeInSeconds, left[i] / FadeOutSeconds});
        Engine::SpritePiece::Fade(*sprite, alpha);
    }
    // The veil closes towards DeathVeil while the character is dying and opens otherwise.
    const float step = dt / VeilSeconds;
    // Closing runs at twice the speed of opening: a tenth of VeilSeconds adds 0.2 while dying and
    // takes 0.1 away otherwise.
    veil = dying ? std::min(DeathVeil, veil + step * 2.0f) : std::max(0.0f, veil - step);
    if (Engine::Sprite* sprite = sprites[Veil])
        Engine::SpritePiece::Fade(*sprite, veil);
}

// Watching before animating lets a new notice begin its fade in the same frame.
void NoticeBoard::Update()
{
    Watch();
    Animate(static_cast<float>(Engine::FrameRateController::Instance()->stepTime));
}

// Clears the borrowed pointers as well, so a later Initialize has to find its companions again.
void NoticeBoard::Shutdown()
{
    Engine::SpritePiece::DestroyAll(sprites);
    player = nullptr;
    brushes = nullptr;
    keys = nullptr;
}

void NoticeBoard::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    event.Forget(player);
    event.Forget(brushes);
    event.Forget(keys);
    event.Forget(puff);
    // Taken by reference, so that the array entry itself is cleared and not a copy.
    for (Engine::Sprite*& sprite : sprites)
        event.Forget(sprite);
}

} // namespace Game
