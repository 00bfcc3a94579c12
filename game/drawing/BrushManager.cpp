/*
 * Runs the player's drawing: holds the brushes, decides whether the cursor may draw, and turns
 * mouse input into strokes that can be undone or erased. Update drives it: UpdateCanDraw sets
 * `canDraw` and `anchorBody`, then StartStroke, the brush's AddPoint and EndStroke carry a stroke
 * from press to finished object. Finished strokes go into both `strokes`, those in play, and
 * `undoHistory`, the order drawn; OnObjectDeleted clears deleted objects from both. Loading and
 * saving pass through the `fileKeys` buffer. Selector and glow are optional: drawing goes on
 * without them.
 */
#include "game/drawing/BrushManager.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"
#include "game/drawing/BouncyBrush.h"
#include "game/drawing/BrushSelector.h"
#include "game/drawing/ChainBrush.h"
#include "game/drawing/EndedDrawing.h"
#include "game/drawing/ErasedLine.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/drawing/PreviewLine.h"
#include "game/drawing/RigidBrush.h"
#include "game/drawing/StartedDrawing.h"

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::BrushManager, Engine::LogicManager);

namespace
{
constexpr const char* GlowTexture = "./data/Textures/UI/GlowSphere.png";
constexpr int GlowLayer = 150;
constexpr int MaxFeathers = 3;

// Channels are byte values divided by 255, so 84 becomes about 0.33. The rigid brush takes the
// default colour, as would an unknown kind.
Engine::Color GlowColor(int kind)
{
    switch (kind)
    {
    case ChainKind:
        return {84.0f / 255.0f, 109.0f / 255.0f, 19.0f / 255.0f, 1.0f};
    case BouncyKind:
        return {0.0f, 100.0f / 255.0f, 196.0f / 255.0f, 1.0f};
    default:
        return {106.0f / 255.0f, 28.0f / 255.0f, 2.0f / 255.0f, 1.0f};
    }
}

Engine::Vec2 MouseWorld()
{
    return Engine::Camera::CursorWorldPoint();
}
} // namespace

// Returns null for an unknown kind, in which case SetBrushPresent adds nothing.
std::unique_ptr<IBrush> MakeBrush(int kind)
{
    switch (kind)
    {
    case RigidKind:
        return std::make_unique<RigidBrush>();
    case ChainKind:
        return std::make_unique<ChainBrush>();
    case BouncyKind:
        return std::make_unique<BouncyBrush>();
    default:
        return nullptr;
    }
}

BrushManager::BrushManager()
{
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->Register(this, &BrushManager::OnCollisionStarted);
    events->Register(this, &BrushManager::OnCollisionEnded);
    events->Register(this, &BrushManager::OnObjectDeleted);
}

BrushManager::~BrushManager()
{
    // The handlers were registered with this object's address, so they must go before it does.
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

bool BrushManager::HasBrush(int kind) const
{
    return std::any_of(brushes.begin(), brushes.end(), [kind](const auto& b) { return b->kind == kind; });
}

IBrush* BrushManager::CurrentBrush() const
{
    // Index 0 is out of range too while no brush is held, so callers must expect null.
    if (currentBrush < 0 || currentBrush >= static_cast<int>(brushes.size()))
        return nullptr;
    return brushes[static_cast<size_t>(currentBrush)].get();
}

void BrushManager::SetBrushPresent(int kind, bool present)
{
    // Keeps the brushes free of duplicate kinds, and guarantees that the search in the removal
    // path below finds its brush.
    if (present == HasBrush(kind))
        return;
    if (present)
    {
        if (auto brush = MakeBrush(kind))
        {
            brush->user = this;
            brushes.push_back(std::move(brush));
        }
        return;
    }
    // The stroke is finished while its brush still exists, because EndStroke builds the object
    // through CurrentBrush.
    if (drawing && CurrentBrush() && CurrentBrush()->kind == kind)
        EndStroke(MouseWorld());
    const auto it =
        std::find_if(brushes.begin(), brushes.end(), [kind](const auto& b) { return b->kind == kind; });
    // Swapping with the last brush does not keep the order: removing the first of three puts the
    // third in its place. An index into `brushes` is therefore not a lasting name for a brush; its
    // kind is.
    std::iter_swap(it, brushes.end() - 1);
    brushes.pop_back();
    if (currentBrush >= static_cast<int>(brushes.size()))
        currentBrush = 0;
}

// Binds the keys, apart from CurrentBrush, to the `fileKeys` buffer and not to live state. The
// buffer must be filled by TakeFileKeys before a save, and what a load puts there takes effect
// only when Deserialize applies it.
void BrushManager::Describe(Engine::PropertyVisitor& visitor)
{
    static const Engine::MemberProperty<BrushManager> held(&BrushManager::ReadHeld, &BrushManager::WriteHeld);
    // Copies take their brushes in CloneComponent; the bounce settings are the game's own.
    visitor.Value(Engine::PropertyKey("RigidBrush").NoCopy(), fileKeys.rigid);
    visitor.Value(Engine::PropertyKey("ChainBrush").NoCopy(), fileKeys.chain);
    visitor.Value(Engine::PropertyKey("BouncyBrush").NoCopy(), fileKeys.bouncy);
    visitor.Value(Engine::PropertyKey("MaxHeight").NoCopy(), fileKeys.maxHeight);
    visitor.Value(Engine::PropertyKey("MinHeight").NoCopy(), fileKeys.minHeight);
    visitor.Value(Engine::PropertyKey("Bounciness").NoCopy(), fileKeys.bounciness);
    visitor.Custom(Engine::PropertyKey("CurrentBrush").NoCopy(), *this, held);
}

void BrushManager::TakeFileKeys()
{
    // Starting from the live values means that a key the load leaves untouched changes nothing
    // when the buffer is applied.
    fileKeys.rigid = HasBrush(RigidKind);
    fileKeys.chain = HasBrush(ChainKind);
    fileKeys.bouncy = HasBrush(BouncyKind);
    fileKeys.maxHeight = Engine::BounceSettings::MaxHeight();
    fileKeys.minHeight = Engine::BounceSettings::MinHeight();
    fileKeys.bounciness = Engine::BounceSettings::Bounciness();
    fileKeys.held = NoBrushRead;
}

void BrushManager::ReadHeld(Engine::ISerializer& serializer, const char* key)
{
    serializer.ReadInt(key, &fileKeys.held);
}

void BrushManager::WriteHeld(Engine::ISerializer& serializer, const char* key)
{
    // Written only once another brush than the first is in hand, so a level file saved before play
    // stays as it was.
    if (currentBrush > 0 && CurrentBrush())
    {
        // The kind is stored and not the index, since the index depends on the order in which
        // brushes were added and removed.
        const int32_t held = CurrentBrush()->kind;
        serializer.WriteInt(key, &held);
    }
}

void BrushManager::Deserialize(Engine::ISerializer& serializer)
{
    // The order matters: fill the buffer with current values, let the base class read over them
    // through Describe, then apply the result.
    TakeFileKeys();
    Component::Deserialize(serializer);
    Engine::BounceSettings::Set(fileKeys.bounciness, fileKeys.maxHeight, fileKeys.minHeight);
    // A kind already in the wanted state is left alone, so a brush that stays keeps its object.
    SetBrushPresent(RigidKind, fileKeys.rigid);
    SetBrushPresent(ChainKind, fileKeys.chain);
    SetBrushPresent(BouncyKind, fileKeys.bouncy);
    // The brush in hand when a checkpoint saved (a respawn's save among them): the character comes
    // back holding it. A kind it does not carry leaves the first brush in hand; without the key the
    // brush in hand now stays.
    if (fileKeys.held == NoBrushRead)
        fileKeys.held = CurrentBrush() ? CurrentBrush()->kind : RigidKind;
    // Turns the kind back into an index: with a rigid and then a bouncy brush held, a saved bouncy
    // kind selects index 1.
    for (size_t i = 0; i < brushes.size(); ++i)
        if (brushes[i]->kind == fileKeys.held)
            currentBrush = static_cast<int>(i);
    if (selector)
        selector->RefreshIcons();
}

void BrushManager::Serialize(Engine::ISerializer& serializer)
{
    TakeFileKeys();
    Component::Serialize(serializer);
}

Engine::Component* BrushManager::CloneComponent()
{
    // The copy gets brushes made anew by kind, so the two managers share no brush objects or
    // stroke points.
    auto* copy = dynamic_cast<BrushManager*>(Engine::Component::CloneComponent());
    if (copy)
        for (const auto& brush : brushes)
            copy->SetBrushPresent(brush->kind, true);
    return copy;
}

void BrushManager::Initialize()
{
    Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    if (!root)
    {
        Engine::Console::Out() << "BrushManager without a place in a space: no selector\n";
        return;
    }
    for (auto& brush : brushes)
        brush->user = this;
    const Engine::Vec2 cursor = MouseWorld();
    // Lets Initialize run again without making a second selector; Shutdown and OnObjectDeleted
    // reset the pointer when a new one is needed.
    if (!selectorObject)
        CreateSelector();
    if (selectorObject && !glow)
        CreateGlow();
    if (selectorObject)
    {
        if (auto* transform = selectorObject->GetComponent<Engine::TransformComp>())
        {
            // Placed at the cursor before its own Initialize runs, so it does not start from a
            // default position.
            transform->local.translateX = cursor.x;
            transform->local.translateY = cursor.y;
        }
        selectorObject->Initialize();
    }
    PreviewLine::Ensure(root);
}

void BrushManager::CreateSelector()
{
    Engine::GameObject* root = owner->GetRoot();
    Engine::Factory* factory = Engine::Factory::Instance();
    try
    {
        selectorObject = factory->CreateGameObject("");
        if (!selectorObject)
            return;
        // The selector is made again by Initialize, so it is kept out of saved levels.
        selectorObject->saveEnabled = false;
        selector = factory->AddComponent<BrushSelector>(selectorObject);
        auto* transform = factory->AddComponent<Engine::TransformComp>(selectorObject);
        // Thrown inside the try block so that a half-built selector takes the same cleanup path as
        // a failed creation.
        if (!selector || !transform)
            throw Engine::IncompleteObject("selector components missing");
        selector->brushManager = this;
        root->AddChild(selectorObject);
        selectorObject->name = "BrushSelector";
    }
    catch (const Engine::Error& problem)
    {
        Engine::Console::Out() << "Brush selector not created: " << problem.what() << '\n';
        factory->DestroyNow(selectorObject);
        // Both pointers are cleared together; the null tests elsewhere then skip the selector and
        // drawing works without it.
        selectorObject = nullptr;
        selector = nullptr;
    }
}

void BrushManager::CreateGlow()
{
    Engine::ParticleEmitter* emitter = nullptr;
    try
    {
        emitter = Engine::Factory::Instance()->AddComponent<Engine::ParticleEmitter>(selectorObject);
    }
    catch (const Engine::Error& problem)
    {
        // `emitter` is still null after a failure, so the function returns below and `glow` stays
        // null, which StartStroke and EndStroke test for.
        Engine::Console::Out() << "Drawing glow not created: " << problem.what() << '\n';
    }
    if (!emitter)
        return;
    const Engine::Color ember{87.0f / 255.0f, 28.0f / 255.0f, 2.0f / 255.0f, 1.0f};
    emitter->CreationType = Engine::ParticleEmitter::CursorTrail;
    emitter->MinStartColor = ember;
    emitter->MinEndColor = ember;
    emitter->ParticleLifeTime = {0.6f, 0.6f};
    emitter->MaxParticles = 50;
    emitter->MaxParticleCreation = 1;
    emitter->StartSpeed = {0.005f, 0.01f};
    emitter->EndSpeed = {0.005f, 0.01f};
    emitter->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(GlowTexture);
    emitter->program = Engine::ResourceReference::CachedOrLoaded<Engine::ProgramShader>(
        Engine::ParticleEmitter::ProgramPath);
    emitter->mesh = Engine::ResourceReference::Default<Engine::Mesh>();
    emitter->Z_Order = GlowLayer;
    emitter->MinStartScale = {0.0f, 0.0f};
    emitter->MaxStartScale = {0.175f, 0.175f};
    // Starts switched off: StartStroke turns it on and replaces the ember colour with that of the
    // brush, and EndStroke turns it off.
    emitter->Is_on = false;
    emitter->followsCursor = true;
    glow = emitter;
}

void BrushManager::Shutdown()
{
    if (drawing)
    {
        // The stroke in progress is dropped with its preview: its points stay with the brush otherwise.
        drawing = false;
        if (IBrush* brush = CurrentBrush())
        {
            brush->points.clear();
            brush->startBody = brush->endBody = nullptr;
        }
    }
    if (selectorObject)
        selectorObject->Destroy();
    PreviewLine::Destroy();
    // Cleared at once so that a later Initialize builds a new selector and glow instead of using
    // the destroyed ones.
    selectorObject = nullptr;
    selector = nullptr;
    glow = nullptr;
}

void BrushManager::AddBrush(int kind)
{
    if (kind != RigidKind && kind != ChainKind && kind != BouncyKind)
    {
        Engine::Console::Out() << "AddBrush: unknown brush kind " << kind << '\n';
        return;
    }
    // Picking up a brush already held gives no feather either.
    if (HasBrush(kind))
        return;
    SetBrushPresent(kind, true);
    if (owner)
        for (Engine::Component* component : owner->components)
            if (auto* holder = dynamic_cast<IFeatherHolder*>(component))
            {
                // A holder with two feathers gains one, a holder with three gains none. The loop
                // stops at the first holder, even when that one is full.
                if (holder->FeatherCount() < MaxFeathers)
                    holder->GainFeather();
                break;
            }
    if (selector)
        selector->RefreshIcons();
}

void BrushManager::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // The glow is a component of the selector object, as the selector is, so all three pointers
    // become invalid together.
    if (event.object == selectorObject)
    {
        selectorObject = nullptr;
        selector = nullptr;
        glow = nullptr;
    }
    else if (event.object == selector || event.object == glow)
    {
        // Just one of the components went, so the other pointer is kept.
        selector = event.object == selector ? nullptr : selector;
        glow = event.object == glow ? nullptr : glow;
    }
    // Removes the stroke from the history so that Undo does not read a deleted object. The cast
    // brings both pointers to the same base type before they are compared.
    std::erase_if(undoHistory, [&event](const Engine::GameObject* stroke)
                  { return static_cast<const Engine::IBase*>(stroke) == event.object; });
    strokes.Remove(event.object);
}

bool BrushManager::Undo()
{
    // Skips strokes that are already gone by other means. With A, B and C drawn and C erased with
    // the right button, C is popped and passed over, B is erased, and A remains for the next undo.
    while (!undoHistory.empty())
    {
        Engine::GameObject* stroke = undoHistory.back();
        undoHistory.pop_back();
        if (stroke->queuedForDestroy || !strokes.Contains(stroke))
            continue;
        // Comes before the erase, while the stroke is still in play for the effect to be made
        // from.
        ErasedLine::SpawnDissolve(*stroke);
        EraseStroke(stroke);
        ++strokesErased;
        return true;
    }
    return false;
}

void BrushManager::PruneDestroyedStrokes()
{
    for (size_t i = 0; i < strokes.size();)
    {
        // The index stays put after a removal, because another stroke may now be in that slot;
        // advancing would skip it.
        if (strokes[i]->queuedForDestroy)
            strokes.RemoveAt(i);
        else
            ++i;
    }
}

void BrushManager::EraseStroke(Engine::GameObject* stroke)
{
    // A stroke no longer in the list is left alone, so it is not destroyed a second time from
    // here.
    if (strokes.Remove(stroke))
        stroke->Destroy();
}

void BrushManager::EraseAll()
{
    // Taken out of the list first: a stroke that goes is never looked at again.
    StrokeList::Objects gone;
    strokes.TakeAll(gone);
    for (Engine::GameObject* stroke : gone)
        if (!stroke->queuedForDestroy)
            stroke->Destroy();
}

void BrushManager::EraseUnderCursor()
{
    if (strokes.empty())
        return;
    const std::vector<b2Body*> bodies = Engine::PhysicsManager::Instance()->BodiesAtPoint(MouseWorld());
    for (size_t i = 0; i < strokes.size();)
    {
        Engine::GameObject* stroke = strokes[i];
        // Compares the owners of the bodies under the cursor with the stroke, so other objects at
        // that point are not erased.
        const bool hit = std::any_of(bodies.begin(), bodies.end(),
                                     [stroke](const b2Body* body)
                                     { return Engine::PhysicsLink::BodyObject(body) == stroke; });
        if (!hit)
        {
            ++i;
            continue;
        }
        strokes.RemoveAt(i);
        stroke->Destroy();
        ++strokesErased;
    }
}

// Decides whether the cursor may draw and which body it stands on. With no body there, just a
// no-draw zone forbids drawing; with one, the brush must accept it as well; with several, drawing
// is refused because no single anchor can be chosen.
void BrushManager::UpdateCanDraw()
{
    const bool before = canDraw;
    if (brushes.empty())
    {
        canDraw = false;
        return;
    }
    Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    const Engine::Vec2 cursor = MouseWorld();
    const std::vector<b2Body*> bodies = physics->BodiesAtPoint(cursor);
    const IBrush* brush = CurrentBrush();
    if (bodies.empty())
    {
        anchorBody = nullptr;
        canDraw = physics->NoDrawZonesAtPoint(cursor).empty();
    }
    else if (bodies.size() == 1)
    {
        b2Body* body = bodies.front();
        if (brush && brush->AcceptsStartBody(body))
        {
            canDraw = physics->NoDrawZonesAtPoint(cursor).empty();
            // `anchorBody` still holds the body from the previous call. A stroke begun on a body
            // may go on over that body, but one coming from free space, where the anchor is null,
            // is stopped on reaching a body.
            if (canDraw && drawing && anchorBody != body)
                canDraw = false;
        }
        else
            canDraw = false;
        // Stored even when drawing is refused: the EndStroke that follows in the same Update hands
        // this body to the brush as the stroke's end.
        anchorBody = body;
    }
    else
    {
        anchorBody = nullptr;
        canDraw = false;
    }
    // The selector is told on a change, not on each call.
    if (canDraw != before && selector)
        selector->SetCanDraw(canDraw);
}

void BrushManager::StartStroke(Engine::Vec2 cursor)
{
    IBrush* brush = CurrentBrush();
    if (!brush)
        return;
    if (selector)
        selector->Close();
    if (glow)
    {
        glow->MinEndColor = GlowColor(brush->kind);
        glow->MinStartColor = GlowColor(brush->kind);
        glow->Is_on = true;
    }
    drawing = true;
    if (owner)
    {
        const StartedDrawing started;
        // A copy, so a receiver that adds or removes components on the owner does not disturb the
        // loop.
        const std::vector<Engine::Component*> receivers = owner->components;
        for (Engine::Component* component : receivers)
            Engine::EventHandler::Instance()->SendTo(started, component);
    }
    brush->user = this;
    // The anchor comes from the UpdateCanDraw call earlier in the same Update; it is null for a
    // stroke started in free space.
    brush->BeginStroke(cursor, anchorBody);
}

void BrushManager::EndStroke(Engine::Vec2 cursor)
{
    // Done before the `drawing` test, so the glow goes off even when there is no stroke to end.
    if (glow)
        glow->Is_on = false;
    if (!drawing)
        return;
    if (selector)
        selector->ShowReleased(ShownBrush());
    if (owner)
    {
        const EndedDrawing ended;
        const std::vector<Engine::Component*> receivers = owner->components;
        for (Engine::Component* component : receivers)
            Engine::EventHandler::Instance()->SendTo(ended, component);
    }
    drawing = false;
    IBrush* brush = CurrentBrush();
    // Null means that the brush built nothing, for instance from too few points; the stroke then
    // ends without entering the lists or the count.
    Engine::GameObject* stroke = brush ? brush->FinishStroke(cursor, anchorBody) : nullptr;
    if (!stroke)
        return;
    stroke->saveEnabled = false;
    Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    if (!root)
    {
        // Without a root there is no space to hold the stroke, so it is destroyed here instead of
        // being left without a parent.
        Engine::Factory::Instance()->DestroyNow(stroke);
        return;
    }
    root->AddChild(stroke);
    stroke->Initialize();
    strokes.Add(stroke);
    undoHistory.push_back(stroke);
    ++strokesBuilt;
    lastStrokeKind = brush->kind;
}

void BrushManager::Update()
{
    // Runs first so that strokes queued for destruction elsewhere are neither counted nor erased
    // again below.
    PruneDestroyedStrokes();
    const Engine::InputManager* input = Engine::InputManager::Instance();
    const Engine::Vec2 m = MouseWorld();
    const int left = input->GetButton(Engine::InputManager::Left);
    const int right = input->GetButton(Engine::InputManager::Right);
    using State = Engine::InputManager::State;
    // Undo waits until no stroke is being drawn. Z must be newly pressed, so holding it does not
    // run through the whole history.
    if (!drawing && input->GetKey(Engine::Key::Control) != State::Up &&
        input->GetKey(Engine::Key::Letter('Z')) == State::Triggered)
        Undo();

    // Must precede the stroke handling below, which relies on `canDraw` and `anchorBody` for the
    // current cursor position.
    UpdateCanDraw();
    if (selector)
    {
        if (left == State::Triggered)
            selector->ShowPressed(ShownBrush());
        else if (left == State::Released)
            selector->ShowReleased(ShownBrush());
    }
    // Pressing one button while the other is not up erases all strokes, whichever came first. With
    // no strokes in play the input falls through to the cases below.
    if (((left != State::Up && right == State::Triggered) ||
         (right != State::Up && left == State::Triggered)) &&
        !strokes.empty())
    {
        // Counted before EraseAll, which empties the list.
        strokesErased += static_cast<uint32_t>(strokes.size());
        EraseAll();
        return;
    }
    // Works for as long as the right button is held, so dragging erases along the way; the return
    // keeps a stroke from starting meanwhile.
    if (!drawing && right != State::Up)
    {
        EraseUnderCursor();
        return;
    }
    if (canDraw)
    {
        if (!drawing)
        {
            if (left == State::Triggered)
                StartStroke(m);
            else if (input->wheel != 0.0f && selector)
                selector->Open();
            return;
        }
        if (selector)
            selector->ShowPressed(currentBrush);
        IBrush* brush = CurrentBrush();
        // A true result is the brush's own sign that the stroke is complete, such as the
        // double-click of the bouncy brush.
        if (brush && brush->AddPoint(m))
            EndStroke(m);
        return;
    }
    // The cursor has reached a place where drawing is refused, so the stroke is finished with the
    // points it has instead of being thrown away.
    if (drawing)
        EndStroke(m);
}

} // namespace Game
