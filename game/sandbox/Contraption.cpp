/*
 * Stores the sandbox's drawn pieces and pin joints as plain data, and makes them again from it.
 * Capture reads the live physics components, ToXml and Save write the result out, and Restore
 * reads a file, checks it through FromXml, clears the current pieces and calls Rebuild. Joints
 * name their bodies either by shape and link index or by the path of a scene object, so the shapes
 * must be complete before joints are resolved, both when capturing and when rebuilding.
 */
#include "game/sandbox/Contraption.h"

#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/PhysicChainComp.h"
#include "game/sandbox/PhysicCircleComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicLineComp.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"
#include "game/sandbox/SketchedPiece.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>

namespace Game
{

using Engine::Console;
using Engine::Vec2;

namespace
{

// These names are the element names in the file, and KindFromName compares against the same
// function, so writing and reading cannot drift apart. Changing one makes existing saves with that
// piece unreadable.
const char* KindName(Contraption::Kind kind)
{
    switch (kind)
    {
    case Contraption::Kind::Line:
        return "Line";
    case Contraption::Kind::Box:
        return "Box";
    case Contraption::Kind::Ellipse:
        return "Ellipse";
    case Contraption::Kind::Chain:
        return "Chain";
    }
    return "Line";
}

// Leaves kind untouched when it returns false. The name must not be null, since a std::string is
// made from it.
bool KindFromName(const char* name, Contraption::Kind& kind)
{
    for (Contraption::Kind k : {Contraption::Kind::Line, Contraption::Kind::Box, Contraption::Kind::Ellipse,
                                Contraption::Kind::Chain})
        if (std::string(name) == KindName(k))
        {
            kind = k;
            return true;
        }
    return false;
}

Contraption::BodyState StateOf(const b2Body* body)
{
    const b2Vec2 p = body->GetPosition();
    const b2Vec2 v = body->GetLinearVelocity();
    return {{p.x, p.y}, body->GetAngle(), {v.x, v.y}, body->GetAngularVelocity()};
}

// Puts a body into a saved pose and motion; without a world or a body it does nothing. The pose
// goes through the World wrapper, the velocities straight to the body.
void Apply(b2Body* body, const Contraption::BodyState& state)
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!world || !body)
        return;
    world->SetBodyTransform(body, state.position, state.angle);
    body->SetLinearVelocity(b2Vec2(state.velocity.x, state.velocity.y));
    body->SetAngularVelocity(state.spin);
}

/// "Space/Object/Child" of a named scene object, or empty when some name on the way is empty.
std::string PathOf(const Engine::GameObject* object)
{
    std::string path;
    for (const Engine::GameObject* o = object; o; o = o->owner)
    {
        if (o->name.empty())
            return {};
        // Each owner is put in front while climbing: "Child", then "Object/Child", then
        // "Space/Object/Child".
        path = path.empty() ? o->name : o->name + "/" + path;
    }
    return path;
}

// Placed in a value before it is read: if the key is absent the NaN stays and the usability check
// refuses it.
constexpr float Missing = std::numeric_limits<float>::quiet_NaN();
// The same marker for whole numbers; a file that really holds this lowest value is treated as
// lacking the key.
constexpr int32_t MissingInt = std::numeric_limits<int32_t>::min();

// The four keys must match those in Reader::State, which refuses a body if one of them is missing.
void WriteState(Engine::ISerializer& node, const Contraption::BodyState& s)
{
    node.WriteVec2("Position", &s.position);
    node.WriteFloat("Angle", &s.angle);
    node.WriteVec2("Velocity", &s.velocity);
    node.WriteFloat("Spin", &s.spin);
}

// Three points become Size 3 and the keys Value_0 to Value_2, the form Reader::Points expects.
void WritePoints(Engine::ISerializer& node, const char* key, const std::vector<Vec2>& points)
{
    Engine::ISerializer* list = node.CreateChild(key);
    const uint32_t count = static_cast<uint32_t>(points.size());
    list->WriteUnsigned("Size", &count);
    for (size_t i = 0; i < points.size(); ++i)
        list->WriteVec2(("Value_" + std::to_string(i)).c_str(), &points[i]);
    node.CloseChild(list);
}

void WriteRef(Engine::ISerializer& joint, const char* key, const Contraption::BodyRef& ref)
{
    // An unset reference writes no element at all, and ReadRef takes the absence as unset again.
    if (!ref.IsSet())
        return;
    Engine::ISerializer* node = joint.CreateChild(key);
    // A sketched body is named by its indices, anything else by its scene path; only one of the
    // two forms is written.
    if (ref.shape >= 0)
    {
        const int32_t shape = ref.shape;
        const int32_t link = ref.link;
        node->WriteInt("Shape", &shape);
        node->WriteInt("Link", &link);
    }
    else
    {
        node->WriteString("Object", &ref.object);
    }
    joint.CloseChild(node);
}

/// Reads values that must all be present, finite and within the world's range; the first that is
/// not says why.
class Reader
{
  public:
    // Only a reference is kept, so the caller's string must outlive the reader.
    explicit Reader(std::string& problem) : problem(problem) {}
    bool Float(Engine::ISerializer& node, const char* key, float& out)
    {
        out = Missing;
        node.ReadFloat(key, &out);
        return Engine::ShapeCheck::IsUsable(out) || Fail(node, key);
    }
    bool Point(Engine::ISerializer& node, const char* key, Vec2& out)
    {
        out = {Missing, Missing};
        node.ReadVec2(key, &out);
        return Engine::ShapeCheck::IsUsable(out) || Fail(node, key);
    }
    bool Int(Engine::ISerializer& node, const char* key, int& out)
    {
        int32_t v = MissingInt;
        node.ReadInt(key, &v);
        out = v;
        return v != MissingInt || Fail(node, key);
    }
    bool State(Engine::ISerializer& node, Contraption::BodyState& s)
    {
        // The chain stops at the first value that fails, so the problem text names that one.
        return Point(node, "Position", s.position) && Float(node, "Angle", s.angle) &&
               Point(node, "Velocity", s.velocity) && Float(node, "Spin", s.spin);
    }
    bool Points(Engine::ISerializer& node, const char* key, std::vector<Vec2>& out)
    {
        Engine::ISerializer* list = node.GetChild(key);
        // A missing list is no error here, because boxes and ellipses are written without points.
        // FromXml refuses lines and chains that end up with too few.
        if (!list)
            return true;
        int count = 0;
        if (!Int(*list, "Size", count))
            return false;
        // The count comes from the file, so it is bounded before the loop runs on it. A negative
        // count is caught first, as the cast to size_t would turn it into a huge one.
        if (count < 0 || static_cast<size_t>(count) > Contraption::MaxPoints)
            return Fail("a list of " + std::to_string(count) + " points");
        for (int i = 0; i < count; ++i)
        {
            Vec2 p;
            if (!Point(*list, ("Value_" + std::to_string(i)).c_str(), p))
                return false;
            out.push_back(p);
        }
        return true;
    }
    bool Fail(Engine::ISerializer& node, const char* key)
    {
        std::string why = "<";
        why.append(node.GetName()).append("> has no usable \"").append(key).append("\"");
        return Fail(why);
    }
    // Returns false in every case, so a caller can record the reason and leave in one statement.
    bool Fail(const std::string& why)
    {
        problem = why;
        return false;
    }

  private:
    std::string& problem;
};

// An absent element leaves the reference unset and still succeeds. An object name wins over
// indices; without a name both Shape and Link are required. Whether the indices fit the shapes is
// checked at the end of FromXml.
bool ReadRef(Reader& read, Engine::ISerializer& joint, const char* key, Contraption::BodyRef& ref)
{
    Engine::ISerializer* node = joint.GetChild(key);
    if (!node)
        return true;
    node->ReadString("Object", &ref.object);
    if (!ref.object.empty())
        return true;
    return read.Int(*node, "Shape", ref.shape) && read.Int(*node, "Link", ref.link);
}

} // namespace

// Works in two passes over the components: the first stores the shapes and notes which body
// belongs to which index, the second needs those notes to describe the joints. Disabled components
// are left out of both.
Contraption Contraption::Capture()
{
    Contraption c;
    std::map<const b2Body*, BodyRef> refs;
    const Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    auto add = [&](Kind kind, const std::vector<b2Body*>& bodies, Shape shape)
    {
        shape.kind = kind;
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            // One missing body drops the whole shape. As refs is filled only after this loop, no
            // reference can point at a shape that was not stored.
            if (!bodies[i])
                return;
            shape.bodies.push_back(StateOf(bodies[i]));
        }
        // The size before the push is the index the shape is about to get. With two shapes stored,
        // a chain of three links is noted as shape 2, links 0, 1 and 2.
        for (size_t i = 0; i < bodies.size(); ++i)
            refs[bodies[i]] = {static_cast<int>(c.shapes.size()), static_cast<int>(i), {}};
        c.shapes.push_back(std::move(shape));
    };
    for (Engine::PhysicComp* comp : physics->physicComponents)
    {
        if (!comp->IsEnabled())
            continue;
        // The exact type is compared, which is what makes the static casts below valid; a type
        // derived from one of these would be skipped.
        const Engine::TypeRecord* type = comp->GetType();
        if (type == &PhysicLineComp::typeRecord)
        {
            // The 2 is Box2D's dynamic body type. Lines, ellipses and chains store it as a
            // constant, and Rebuild does not pass it to their Build.
            const auto* line = static_cast<const PhysicLineComp*>(comp);
            if (line->body)
                add(Kind::Line, {line->body}, {Kind::Line, line->visible, 2, {}, line->points, {}});
        }
        else if (type == &PhysicBoxComp::typeRecord)
        {
            // A box stores the type its body really has, because Rebuild hands it back to Build.
            const auto* box = static_cast<const PhysicBoxComp*>(comp);
            if (box->body)
                add(Kind::Box, {box->body},
                    {Kind::Box, box->visible, static_cast<int>(box->body->GetType()), box->size, {}, {}});
        }
        else if (type == &PhysicCircleComp::typeRecord)
        {
            const auto* ellipse = static_cast<const PhysicCircleComp*>(comp);
            if (ellipse->body)
                add(Kind::Ellipse, {ellipse->body},
                    {Kind::Ellipse, ellipse->visible, 2, ellipse->size, {}, {}});
        }
        else if (type == &PhysicChainComp::typeRecord)
        {
            const auto* chain = static_cast<const PhysicChainComp*>(comp);
            if (!chain->links.empty())
                add(Kind::Chain, chain->links, {Kind::Chain, true, 2, {}, chain->points, {}});
        }
    }
    auto refOf = [&](const b2Body* body)
    {
        BodyRef ref;
        if (!body)
            return ref;
        if (const auto it = refs.find(body); it != refs.end())
            return it->second;
        // Bodies outside the sketch are named by scene path. If an object on the way has no name
        // the path is empty, and so the reference stays unset.
        ref.object = PathOf(Engine::PhysicsLink::BodyObject(body));
        return ref;
    };
    for (Engine::PhysicComp* comp : physics->physicComponents)
    {
        if (!comp->IsEnabled() || comp->GetType() != &PhysicJointComp::typeRecord)
            continue;
        const auto* joint = static_cast<const PhysicJointComp*>(comp);
        Joint j{joint->freeRotation, joint->referenceAngle, joint->localAnchor, refOf(joint->bodyA),
                refOf(joint->bodyB)};
        // A pin on a body that cannot be named again is not part of the contraption.
        if (joint->bodyA && !j.bodyA.IsSet())
            continue;
        // Only the first body decides whether a pin is kept. A second body that cannot be named
        // leaves bodyB unset, and Rebuild then makes the pin without it.
        c.joints.push_back(j);
    }
    return c;
}

// Builds the document in memory and returns its text. Each element is closed on the parent that
// created it, before the next sibling is opened.
std::string Contraption::ToXml() const
{
    Engine::XMLSerializer writer(Engine::ISerializer::Writing);
    Engine::ISerializer* root = writer.CreateChild("Contraption");
    // The integers are copied into int32_t locals because the serializer takes the address of its
    // value.
    const int32_t version = Version;
    root->WriteInt("Version", &version);
    Engine::ISerializer* list = root->CreateChild("Shapes");
    for (const Shape& s : shapes)
    {
        Engine::ISerializer* e = list->CreateChild(KindName(s.kind));
        const int32_t bodyType = s.bodyType;
        e->WriteBool("Visible", &s.visible);
        e->WriteInt("BodyType", &bodyType);
        // FromXml demands a width and height for exactly these two kinds, so both conditions have
        // to change together.
        if (s.kind == Kind::Box || s.kind == Kind::Ellipse)
        {
            e->WriteFloat("Width", &s.size.x);
            e->WriteFloat("Height", &s.size.y);
        }
        if (!s.points.empty())
            WritePoints(*e, "Points", s.points);
        Engine::ISerializer* bodies = e->CreateChild("Bodies");
        for (const BodyState& b : s.bodies)
        {
            Engine::ISerializer* body = bodies->CreateChild("Body");
            WriteState(*body, b);
            bodies->CloseChild(body);
        }
        e->CloseChild(bodies);
        list->CloseChild(e);
    }
    root->CloseChild(list);
    Engine::ISerializer* pins = root->CreateChild("Joints");
    for (const Joint& j : joints)
    {
        Engine::ISerializer* e = pins->CreateChild("Joint");
        e->WriteBool("Free", &j.freeRotation);
        e->WriteFloat("ReferenceAngle", &j.referenceAngle);
        e->WriteVec2("LocalAnchor", &j.localAnchor);
        WriteRef(*e, "BodyA", j.bodyA);
        WriteRef(*e, "BodyB", j.bodyB);
        pins->CloseChild(e);
    }
    root->CloseChild(pins);
    writer.CloseChild(root);
    return writer.ToText();
}

// Parses into a local contraption and checks as it goes. On failure out is unchanged and problem
// holds the reason.
bool Contraption::FromXml(const std::string& text, Contraption& out, std::string& problem)
{
    Engine::XMLSerializer reader(Engine::ISerializer::Reading);
    if (!reader.LoadText(text.c_str(), text.size()))
    {
        problem = "not readable XML";
        return false;
    }
    Engine::ISerializer* root = reader.GetChild("Contraption");
    if (!root)
    {
        problem = "no contraption in it";
        return false;
    }
    // Starting from the marker lets the message tell a file without a version ("none") from one
    // with a different number.
    int32_t version = MissingInt;
    root->ReadInt("Version", &version);
    if (version != Version)
    {
        problem = "written by another version (" +
                  (version == MissingInt ? std::string("none") : std::to_string(version)) +
                  ", this one reads " + std::to_string(Version) + ")";
        return false;
    }
    Reader read(problem);
    Contraption c;
    Engine::ISerializer* list = root->GetChild("Shapes");
    for (Engine::ISerializer* e = list ? list->GetChild(nullptr) : nullptr; e; e = e->GetNextSibling())
    {
        // Tested before the shape is read, so exactly MaxItems shapes still pass and the next one
        // fails.
        if (c.shapes.size() >= MaxItems)
            return read.Fail("more than " + std::to_string(MaxItems) + " shapes");
        Shape s;
        if (!KindFromName(e->GetName().c_str(), s.kind))
            return read.Fail("unknown piece <" + e->GetName() + ">");
        e->ReadBool("Visible", &s.visible);
        if (!read.Int(*e, "BodyType", s.bodyType))
            return false;
        // The values 0, 1 and 2 are Box2D's static, kinematic and dynamic; Rebuild casts the
        // number to that enum without another test.
        if (s.bodyType < 0 || s.bodyType > 2)
            return read.Fail("a body type out of range");
        if (s.kind == Kind::Box || s.kind == Kind::Ellipse)
        {
            if (!read.Float(*e, "Width", s.size.x) || !read.Float(*e, "Height", s.size.y))
                return false;
            if (!(s.size.x > 0.0f && s.size.y > 0.0f))
                return read.Fail("a shape without area");
        }
        if (!read.Points(*e, "Points", s.points))
            return false;
        Engine::ISerializer* bodies = e->GetChild("Bodies");
        for (Engine::ISerializer* b = bodies ? bodies->GetChild(nullptr) : nullptr; b;
             b = b->GetNextSibling())
        {
            BodyState state;
            if (s.bodies.size() >= MaxPoints)
                return read.Fail("too many bodies");
            if (!read.State(*b, state))
                return false;
            s.bodies.push_back(state);
        }
        const bool polyline = s.kind == Kind::Line || s.kind == Kind::Chain;
        // This has to precede the next check, which reads the first two points of a line.
        if (polyline && s.points.size() < 2)
            return read.Fail(std::string("a ") + KindName(s.kind) + " with fewer than two points");
        if (s.kind == Kind::Line && s.points[0] == s.points[1])
            return read.Fail("a line whose first two points are equal");
        // A chain may have at most one link fewer than points: five points allow one to four
        // bodies. Other kinds need exactly one. Rebuild relies on this when it takes the front
        // body of each shape.
        if (s.bodies.empty() || (s.kind != Kind::Chain && s.bodies.size() != 1) ||
            (s.kind == Kind::Chain && s.bodies.size() >= s.points.size()))
            return read.Fail(std::string("a ") + KindName(s.kind) + " with the wrong number of bodies");
        c.shapes.push_back(std::move(s));
    }
    Engine::ISerializer* pins = root->GetChild("Joints");
    for (Engine::ISerializer* e = pins ? pins->GetChild(nullptr) : nullptr; e; e = e->GetNextSibling())
    {
        if (c.joints.size() >= MaxItems)
            return read.Fail("more than " + std::to_string(MaxItems) + " joints");
        Joint j;
        e->ReadBool("Free", &j.freeRotation);
        if (!read.Float(*e, "ReferenceAngle", j.referenceAngle) ||
            !read.Point(*e, "LocalAnchor", j.localAnchor) || !ReadRef(read, *e, "BodyA", j.bodyA) ||
            !ReadRef(read, *e, "BodyB", j.bodyB))
            return false;
        c.joints.push_back(j);
    }
    // Indices are checked once all shapes are known. With two shapes, shape 2 is refused, and so
    // is link 4 of a chain with four bodies. A negative shape means the joint is unset or names a
    // scene object, so it is passed over.
    for (const Joint& j : c.joints)
        for (const BodyRef* ref : {&j.bodyA, &j.bodyB})
            if (ref->shape >= 0 &&
                (static_cast<size_t>(ref->shape) >= c.shapes.size() || ref->link < 0 ||
                 static_cast<size_t>(ref->link) >= c.shapes[static_cast<size_t>(ref->shape)].bodies.size()))
                return read.Fail("a joint holds a body that is not in the file");
    // The only write to out, reached after every check has passed.
    out = std::move(c);
    return true;
}

bool Contraption::Save(const std::string& path) const
{
    if (!Engine::AtomicFile::Write(path, ToXml()))
    {
        Console::Out() << "Sandbox contraption not saved: " << path << " could not be written\n";
        return false;
    }
    Console::Out() << "Sandbox contraption saved to " << path << " (" << shapes.size() << " shapes, "
                   << joints.size() << " joints)\n";
    return true;
}

// Takes the sketched pieces, chains and pins out of the physics world, then destroys their
// objects. Other physics components, such as those of the level, are left alone, and so are
// disabled ones.
void Contraption::ClearCurrent()
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    // Owners are destroyed only after the walk, so that physicComponents is not being iterated
    // while its components go away.
    std::vector<Engine::PhysicComp*> going;
    for (Engine::PhysicComp* comp : Engine::PhysicsManager::Instance()->physicComponents)
    {
        const Engine::TypeRecord* type = comp->GetType();
        if (!comp->IsEnabled())
            continue;
        // Accepts derived types, unlike the exact comparisons in Capture, since only the shared
        // base's body is needed.
        if (type->DerivesFrom(&SketchedPiece::typeRecord))
            SketchedBody::Destroy(static_cast<SketchedPiece*>(comp)->body);
        else if (type == &PhysicChainComp::typeRecord)
            static_cast<PhysicChainComp*>(comp)->DestroyLinks();
        else if (type == &PhysicJointComp::typeRecord)
        {
            auto* joint = static_cast<PhysicJointComp*>(comp);
            if (world)
                world->DestroyJoint(joint->joint);
            // The component outlives this step, so it must not keep pointers to a joint and bodies
            // that are being destroyed.
            joint->joint = nullptr;
            joint->bodyA = joint->bodyB = nullptr;
        }
        else
            continue;
        going.push_back(comp);
    }
    for (Engine::PhysicComp* comp : going)
        SketchedBody::DestroyOwner(*comp);
}

// Makes an object for each shape, then one for each joint, and returns how many were attached
// under the root. A piece that cannot be made is skipped and the rest go on.
size_t Contraption::Rebuild(Engine::GameObject* root) const
{
    if (!root)
        return 0;
    // Has one entry per saved shape, left empty where building failed, so the indices in the
    // joints still fit.
    std::vector<std::vector<b2Body*>> built(shapes.size());
    size_t objects = 0;
    auto attach = [&](Engine::GameObject* object)
    {
        // Both passes call this last, when the component on the object has been built and set up.
        object->Initialize();
        root->AddChild(object);
        ++objects;
    };
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const Shape& s = shapes[i];
        Engine::GameObject* object = SketchTool::NewObject();
        if (!object)
            continue;
        const BodyState& first = s.bodies.front();
        switch (s.kind)
        {
        case Kind::Line:
            if (auto* line = Engine::Factory::Instance()->AddComponent<PhysicLineComp>(object);
                line && line->Build(s.points))
            {
                line->visible = s.visible;
                built[i] = {line->body};
            }
            break;
        case Kind::Box:
            // The box is built directly at its saved position and angle, as is the ellipse; lines
            // and chains are built from their points and reach their saved pose in Apply below.
            if (auto* box = Engine::Factory::Instance()->AddComponent<PhysicBoxComp>(object);
                box && box->Build(first.position, s.size, first.angle, static_cast<b2BodyType>(s.bodyType)))
            {
                box->visible = s.visible;
                built[i] = {box->body};
            }
            break;
        case Kind::Ellipse:
            if (auto* ellipse = Engine::Factory::Instance()->AddComponent<PhysicCircleComp>(object);
                ellipse && ellipse->Build(first.position, s.size, first.angle))
            {
                ellipse->visible = s.visible;
                built[i] = {ellipse->body};
            }
            break;
        case Kind::Chain:
            if (auto* chain = Engine::Factory::Instance()->AddComponent<PhysicChainComp>(object);
                chain && chain->Build(s.points))
                built[i] = chain->links;
            break;
        }
        if (built[i].empty())
        {
            // An object that is already queued must not be destroyed a second time.
            if (!object->queuedForDestroy)
                object->Destroy();
            continue;
        }
        if (built[i].size() != s.bodies.size())
            Console::Out() << "Sandbox contraption: a chain came back with " << built[i].size()
                           << " links instead of " << s.bodies.size() << "\n";
        // Stops at the shorter list. If five links were built and four states saved, the fifth
        // link keeps the pose Build gave it.
        for (size_t k = 0; k < built[i].size() && k < s.bodies.size(); ++k)
            Apply(built[i][k], s.bodies[k]);
        attach(object);
    }
    // Turns a saved reference into a live body, or null. It reads built, so it can be used only
    // after the shape loop.
    auto resolve = [&](const BodyRef& ref) -> b2Body*
    {
        if (ref.shape >= 0)
        {
            // The shape index was checked when loading, but the link is tested again because a
            // chain can come back with fewer links, or none.
            const auto& bodies = built[static_cast<size_t>(ref.shape)];
            return static_cast<size_t>(ref.link) < bodies.size() ? bodies[static_cast<size_t>(ref.link)]
                                                                 : nullptr;
        }
        if (ref.object.empty())
            return nullptr;
        const Engine::GameObject* object = Engine::Scene::Instance()->FindObject(ref.object);
        const auto* rigidbody = object ? object->GetComponent<Engine::Rigidbody>() : nullptr;
        return rigidbody ? rigidbody->body : nullptr;
    };
    for (const Joint& j : joints)
    {
        b2Body* a = resolve(j.bodyA);
        // Only a body that was named and is not found drops the joint; a pin saved without a first
        // body is still made.
        if (j.bodyA.IsSet() && !a)
        {
            Console::Out() << "Sandbox contraption: a joint's first body is gone: joint left out\n";
            continue;
        }
        Engine::GameObject* object = SketchTool::NewObject();
        auto* joint = object ? Engine::Factory::Instance()->AddComponent<PhysicJointComp>(object) : nullptr;
        if (!joint)
        {
            if (object)
                object->Destroy();
            continue;
        }
        joint->freeRotation = j.freeRotation;
        joint->referenceAngle = j.referenceAngle;
        joint->localAnchor = j.localAnchor;
        joint->bodyA = a;
        // The world anchor is not saved, so it is computed here, once the local anchor and the
        // first body are in place.
        joint->worldAnchor = joint->ComputeWorldAnchor();
        // Without a second body the pin stays open, and a chain drawn later can be hung on it.
        if (b2Body* b = resolve(j.bodyB))
            joint->AttachSecondBody(b);
        attach(object);
    }
    return objects;
}

// Reads and checks the whole file before touching the scene, so a missing, oversized or broken
// save, or a null root, leaves the current pieces as they are.
bool Contraption::Restore(const std::string& path, Engine::GameObject* root)
{
    std::string text;
    std::string problem;
    if (!Engine::RegularFile::Read(path, text, problem, static_cast<long long>(MaxFileBytes)))
    {
        // A missing file gets its own message, as it merely means that nothing has been saved at
        // that path yet.
        if (problem == Engine::RegularFile::MissingText)
            Console::Out() << "Sandbox contraption not restored: there is no save at " << path << '\n';
        else
            Console::Out() << "Sandbox contraption not restored: " << path << ' ' << problem
                           << "; nothing was changed\n";
        return false;
    }
    Contraption c;
    if (!FromXml(text, c, problem))
    {
        Console::Out() << "Sandbox contraption not restored: " << path << " is "
                       << (problem.empty() ? "broken" : problem) << "; nothing was changed\n";
        return false;
    }
    if (!root)
        return false;
    // From here on there is no way back: the old pieces go first, and a saved piece that then
    // fails to build is simply absent.
    ClearCurrent();
    c.Rebuild(root);
    Console::Out() << "Sandbox contraption restored from " << path << " (" << c.shapes.size() << " shapes, "
                   << c.joints.size() << " joints)\n";
    return true;
}

} // namespace Game
