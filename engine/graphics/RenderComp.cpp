/*
 * Keeps each drawable component in the render set of the space at the top of its object tree, and
 * supplies the blend state and matrix for its draw. Initialize registers it; Shutdown, Destroy and
 * the destructor take it out, and once it is out a further removal does nothing. The set sorts by
 * registeredZ, so that field may change only while the component is outside the set. Each
 * insertion, removal or re-sort here raises orderGeneration, which tells holders of a copied order
 * that it is out of date.
 */
#include "engine/graphics/RenderComp.h"

#include "engine/core/Console.h"
#include "engine/graphics/BlendTables.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include "engine/serialization/CheckedKind.h"
#include <GL/glew.h>

namespace Engine
{

bool RenderOrder::operator()(const RenderComp* a, const RenderComp* b) const
{
    // The key is the order at insertion: a Z_Order written directly cannot break the set's ordering.
    if (a->OrderKey() != b->OrderKey())
        return a->OrderKey() < b->OrderKey();
    // Equal keys fall back to the address; without this the set would take a second component of
    // order 3 for a duplicate of the first and drop it.
    return a < b;
}

// A null component, one without an owner, and a tree whose top is not a Space all give null. When
// GetRoot returns null the object counts as its own top.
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
/// Indices into the blend tables.
const CheckedKind<int32_t> Equation(&BlendTables::IsEquation, "Blend", "an index into the equation table");
const CheckedKind<int32_t> Factor(&BlendTables::IsFactor, "Blend", "an index into the factor table");
} // namespace

RenderComp::~RenderComp()
{
    Unregister();
}

// Leaves any earlier space first, so a repeated call cannot leave the component in two sets. The
// key is stored before the insert, which sorts by it.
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
    // The erase searches by the old key, so it must come before registeredZ changes: going from 2
    // to 5, the entry is found under 2 and inserted again under 5.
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

void RenderComp::Describe(PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
    // Written as "Equation"; files made before held it as "EquationRGB", which is read too.
    visitor.Value(PropertyKey("Equation").AlsoRead("EquationRGB"), EquationRGB, Equation);
    visitor.Value("SrcRGB", SrcRGB, Factor);
    visitor.Value("SrcAlpha", SrcAlpha, Factor);
    visitor.Value("DstRGB", DstRGB, Factor);
    visitor.Value("DstAlpha", DstAlpha, Factor);
    visitor.Value("Color", Color);
    static const MemberProperty<RenderComp> zOrder(&RenderComp::ReadZOrder, &RenderComp::WriteZOrder,
                                                   &RenderComp::CopyZOrder);
    visitor.Custom("Z_Order", *this, zOrder);
    visitor.Value("Mesh", mesh);
    visitor.Copied(EquationAlpha);
}

void RenderComp::ReadZOrder(ISerializer& serializer, const char* key)
{
    int32_t z = Z_Order;
    serializer.ReadInt(key, &z);
    if (z != Z_Order)
        SetZOrder(z);
}

void RenderComp::WriteZOrder(ISerializer& serializer, const char* key)
{
    serializer.WriteInt(key, &Z_Order);
}

// Leaves registeredZ alone, so a component already in a set keeps its place until the next
// Register or SetZOrder.
void RenderComp::CopyZOrder(const RenderComp& from)
{
    Z_Order = from.Z_Order;
}

} // namespace Engine
