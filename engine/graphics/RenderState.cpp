/*
 * Skips GL binds that would repeat what is already bound. Each setter compares the wanted state
 * with the last one recorded, binds on a difference, then records it. Between BeginPass and
 * EndPass that record is believed; outside a pass every setter call binds.
 */
#include "engine/graphics/RenderState.h"

#include "engine/graphics/BlendTables.h"
#include "engine/graphics/RenderComp.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/Texture.h"

#include <GL/glew.h>

namespace Engine
{

void RenderState::BeginPass()
{
    // The setters record state outside a pass too, so what they left is dropped before the record
    // starts to count.
    Invalidate();
    inPass = true;
}

void RenderState::EndPass()
{
    // Has to run before Invalidate, which clears the pointer needed for unbinding.
    if (mesh)
        mesh->Unbind();
    glUseProgram(0);
    Invalidate();
    inPass = false;
}

void RenderState::Invalidate()
{
    program = 0;
    mesh = nullptr;
    vertexArray = 0;
    blendKnown = false;
    textureKnown = false;
}

void RenderState::UseProgram(const ProgramShader& shader)
{
    if (!inPass || program != shader.glName)
        shader.Use();
    program = shader.glName;
}

void RenderState::UseProgram(unsigned glName)
{
    if (!inPass || program != glName)
        glUseProgram(glName);
    program = glName;
}

// The mesh is remembered by raw pointer and unbound through it, so it has to stay alive until
// another is bound or it is forgotten.
void RenderState::BindMesh(const Mesh& geometry)
{
    // A mesh rebuilt since (new buffers) counts as another mesh.
    if (!inPass || mesh != &geometry || vertexArray != geometry.vertexArray)
    {
        if (mesh && mesh != &geometry)
            mesh->Unbind();
        geometry.Bind();
    }
    mesh = &geometry;
    vertexArray = geometry.vertexArray;
}

std::array<int32_t, 6> RenderState::BlendOf(const RenderComp& c)
{
    return {c.EquationRGB, c.EquationAlpha, c.SrcRGB, c.SrcAlpha, c.DstRGB, c.DstAlpha};
}

void RenderState::ApplyBlend(const RenderComp& component)
{
    const std::array<int32_t, 6> wanted = BlendOf(component);
    if (!inPass || !blendKnown || wanted != blend)
        component.ApplyBlendState();
    blend = wanted;
    blendKnown = true;
}

void RenderState::ApplyBlend(const std::array<int32_t, 6>& wanted)
{
    if (!inPass || !blendKnown || wanted != blend)
    {
        glBlendEquationSeparate(BlendTables::Equation(wanted[0]), BlendTables::Equation(wanted[1]));
        // GL takes source and destination for RGB first, then those for alpha, so the indices go
        // in as 2, 4, 3, 5.
        glBlendFuncSeparate(BlendTables::Factor(wanted[2]), BlendTables::Factor(wanted[4]),
                            BlendTables::Factor(wanted[3]), BlendTables::Factor(wanted[5]));
    }
    blend = wanted;
    blendKnown = true;
}

void RenderState::ForgetMesh()
{
    mesh = nullptr;
    vertexArray = 0;
}

void RenderState::BindTexture0(const Texture& image)
{
    if (!inPass || !textureKnown || texture != image.glName)
        image.Bind(0);
    texture = image.glName;
    textureKnown = true;
}

} // namespace Engine
