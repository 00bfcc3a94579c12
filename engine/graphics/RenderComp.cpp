#include "engine/graphics/RenderComp.h"

#include "engine/core/Console.h"
#include "engine/graphics/BlendTables.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include <GL/glew.h>

namespace Engine
{

bool RenderOrder::operator()(const RenderComp* a, const RenderComp* b) const
{
    // The key is the order at insertion: a Z_Order written directly cannot break the set's ordering.
    if (a->OrderKey() != b->OrderKey())
        return a->OrderKey() < b->OrderKey();
    return a < b;
}

Space* SpaceOf(const Component* component)
{
    GameObject* object = component ? component->owner : nullptr;
    if (!object)
        return nullptr;
    GameObject* top = object->GetRoot();
    if (!top)
        top = object;
    return top->GetType()->DerivesFrom(&Space::typeRecord) ? static_cast<Space*>(top) : nullptr;
}

namespace
{
void ReadIndex(ISerializer& serializer, const char* key, int32_t& field, bool (*valid)(int32_t))
{
    int32_t value = field;
    serializer.ReadInt(key, &value);
    if (valid(value))
        field = value;
    else
        Console::Out() << "Blend index " << value << " for " << key << " is outside its table: kept " << field
                       << '\n';
}
} // namespace

RenderComp::~RenderComp()
{
    Unregister();
}

void RenderComp::Register()
{
    Unregister();
    space = SpaceOf(this);
    if (!space)
        return;
    registeredZ = Z_Order;
    space->renderComponents.insert(this);
    ++orderGeneration;
}

void RenderComp::Unregister()
{
    if (space)
    {
        space->renderComponents.erase(this);
        ++orderGeneration;
    }
    space = nullptr;
}

Matrix4 RenderComp::ModelViewProjection(const Matrix4& viewProjection) const
{
    return DrawsInWorldSpace() || !transform ? viewProjection : viewProjection * transform->GetDrawMatrix();
}

void RenderComp::Initialize()
{
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    Register();
    if (!mesh)
        mesh = ResourceReference::Default<Mesh>();
}

void RenderComp::Shutdown()
{
    Unregister();
}

void RenderComp::Destroy()
{
    Unregister();
    Component::Destroy();
}

void RenderComp::SetZOrder(int32_t z)
{
    if (!space)
    {
        Z_Order = z;
        return;
    }
    Space* registered = space;
    registered->renderComponents.erase(this);
    Z_Order = z;
    registeredZ = z;
    registered->renderComponents.insert(this);
    ++orderGeneration;
}

void RenderComp::ApplyBlendState() const
{
    glBlendEquationSeparate(BlendTables::Equation(EquationRGB), BlendTables::Equation(EquationAlpha));
    glBlendFuncSeparate(BlendTables::Factor(SrcRGB), BlendTables::Factor(DstRGB),
                        BlendTables::Factor(SrcAlpha), BlendTables::Factor(DstAlpha));
}

void RenderComp::Deserialize(ISerializer& serializer)
{
    bool isEnabled = IsEnabled();
    serializer.ReadBool("Is_Enabled", &isEnabled);
    SetEnabled(isEnabled);
    ReadIndex(serializer, "EquationRGB", EquationRGB, &BlendTables::IsEquation);
    ReadIndex(serializer, "SrcRGB", SrcRGB, &BlendTables::IsFactor);
    ReadIndex(serializer, "SrcAlpha", SrcAlpha, &BlendTables::IsFactor);
    ReadIndex(serializer, "DstRGB", DstRGB, &BlendTables::IsFactor);
    ReadIndex(serializer, "DstAlpha", DstAlpha, &BlendTables::IsFactor);
    serializer.ReadColor("Color", &Color);
    int32_t z = Z_Order;
    serializer.ReadInt("Z_Order", &z);
    if (z != Z_Order)
        SetZOrder(z);
    serializer.ReadMesh("Mesh", &mesh);
}

void RenderComp::Serialize(ISerializer& serializer)
{
    const bool isEnabled = IsEnabled();
    serializer.WriteBool("Is_Enabled", &isEnabled);
    serializer.WriteInt("Equation", &EquationRGB);
    serializer.WriteInt("SrcRGB", &SrcRGB);
    serializer.WriteInt("SrcAlpha", &SrcAlpha);
    serializer.WriteInt("DstRGB", &DstRGB);
    serializer.WriteInt("DstAlpha", &DstAlpha);
    serializer.WriteColor("Color", &Color);
    serializer.WriteInt("Z_Order", &Z_Order);
    serializer.WriteMesh("Mesh", &mesh);
}

void RenderComp::CopyRenderStateTo(RenderComp& copy) const
{
    copy.mesh = mesh;
    copy.Color = Color;
    copy.EquationRGB = EquationRGB;
    copy.EquationAlpha = EquationAlpha;
    copy.SrcRGB = SrcRGB;
    copy.SrcAlpha = SrcAlpha;
    copy.DstRGB = DstRGB;
    copy.DstAlpha = DstAlpha;
    copy.Z_Order = Z_Order;
}

Component* RenderComp::CloneComponent()
{
    auto* copy = dynamic_cast<RenderComp*>(Component::CloneComponent());
    if (copy)
        CopyRenderStateTo(*copy);
    return copy;
}

} // namespace Engine
