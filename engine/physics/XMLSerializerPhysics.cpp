/*
 * Reads and writes the physics parts of a record: fixture materials, polygons and bodies. Each
 * write method uses the same field names as its read method, so the two must change together.
 * Values from a file are checked before Box2D gets them: a bad material is corrected, a bad
 * polygon leaves the caller's shape as it was, and a bad body type becomes static.
 */
#include "engine/core/Console.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/XMLSerializer.h"

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include <string>

namespace Engine
{

void XMLSerializer::ReadFixtureDef(const char* key, b2FixtureDef* value)
{
    if (!element || !key || !element->FirstChildElement(key))
        return;
    ReadFloat("Density", &value->density);
    ReadFloat("Friction", &value->friction);
    ReadBool("isSensor", &value->isSensor);
    ReadFloat("Restitution", &value->restitution);
    std::string problem;
    if (!ShapeCheck::SanitizeMaterial(*value, problem))
        Console::Out() << "Fixture record " << key << ": " << problem << ": corrected\n";
}

void XMLSerializer::WriteFixtureDef(const char* key, const b2FixtureDef* value)
{
    NewValue(key);
    WriteFloat("Density", &value->density);
    WriteFloat("Friction", &value->friction);
    WriteBool("isSensor", &value->isSensor);
    WriteFloat("Restitution", &value->restitution);
}

void XMLSerializer::ReadPolygon(const char* key, b2PolygonShape* value, bool* isSensor)
{
    ISerializer* node = GetChild(key);
    if (!node)
        return;
    if (isSensor)
        node->ReadBool("IsSensor", isSensor);
    // Starts at 0, so a count that is not read is refused below like any other under 3.
    int32_t count = 0;
    node->ReadInt("Vtx_count", &count);
    // The upper bound protects the fixed array below; with 4 vertices the loop reads Vtx_0 to
    // Vtx_3. On refusal the shape stays as it was, though isSensor may already be set.
    if (count < 3 || count > b2_maxPolygonVertices)
    {
        Console::Out() << "Polygon " << key << " has " << count << " vertices (3 to " << b2_maxPolygonVertices
                       << " are possible): not read\n";
        return;
    }
    Vec2 points[b2_maxPolygonVertices];
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = "Vtx_" + std::to_string(i);
        node->ReadVec2(name.c_str(), &points[i]);
    }
    b2PolygonShape shape;
    std::string problem;
    if (!ShapeCheck::MakePolygon(points, static_cast<size_t>(count), shape, problem))
    {
        Console::Out() << "Polygon " << key << ": " << problem << ": not read\n";
        return;
    }
    *value = shape;
}

void XMLSerializer::WritePolygon(const char* key, const b2Fixture* value)
{
    // The cast below is valid only for polygons. Returning before CreateChild leaves no empty node
    // behind.
    if (!value || value->GetType() != b2Shape::e_polygon)
        return;
    const auto* polygon = static_cast<const b2PolygonShape*>(value->GetShape());
    ISerializer* node = CreateChild(key);
    const bool sensor = value->IsSensor();
    const int32_t count = polygon->m_count;
    node->WriteBool("IsSensor", &sensor);
    node->WriteInt("Vtx_count", &count);
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = "Vtx_" + std::to_string(i);
        const Vec2 v{polygon->m_vertices[i].x, polygon->m_vertices[i].y};
        node->WriteVec2(name.c_str(), &v);
    }
    CloseChild(node);
}

void XMLSerializer::ReadBodyDef(const char*, b2Body** value)
{
    b2BodyDef def;
    int32_t type = static_cast<int32_t>(def.type);
    ReadInt("Type", &type);
    ReadBool("Fixed_rot", &def.fixedRotation);
    ReadFloat("Angle", &def.angle);
    ReadFloat("Gravity_scale", &def.gravityScale);
    // Checked as a plain integer before the cast to the enum; 5, for example, becomes 0.
    if (type < b2_staticBody || type > b2_dynamicBody)
    {
        Console::Out() << "Body Type " << type << " is not 0, 1 or 2: static used\n";
        type = b2_staticBody;
    }
    def.type = static_cast<b2BodyType>(type);
    // No position is read, so the body starts at the origin. Its owner is null, so TearDown
    // destroys it without a BodyGone call. With no world, or when CreateBody refuses, the caller's
    // pointer becomes null.
    World* world = PhysicsManager::WorldIfAny();
    b2Body* body = world ? world->CreateBody(def, nullptr) : nullptr;
    if (!body)
        Console::Out() << "Body record: no body created\n";
    *value = body;
}

void XMLSerializer::WriteBodyDef(const char*, const b2Body* value)
{
    if (!value)
        return;
    const int32_t type = static_cast<int32_t>(value->GetType());
    const bool fixedRotation = value->IsFixedRotation();
    const float angle = value->GetAngle();
    const float gravityScale = value->GetGravityScale();
    WriteInt("Type", &type);
    WriteBool("Fixed_rot", &fixedRotation);
    WriteFloat("Angle", &angle);
    WriteFloat("Gravity_scale", &gravityScale);
}

} // namespace Engine
