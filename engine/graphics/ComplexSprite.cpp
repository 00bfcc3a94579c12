/*
 * Draws a sprite through an intermediate target: the sprite's program writes into render target B,
 * and the blend program then draws that result into the scene. Render first tries RenderAlone,
 * which reaches the same picture in one pass when the program reads nothing of the scene and B is
 * still clear under the sprite. The two paths share GraphicsManager's record of which part of B
 * has been used this frame, so the order of these steps matters. UnseenWith and ReadArea describe
 * the sprite's extent without drawing.
 */
#include "engine/graphics/ComplexSprite.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/Texture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include <GL/glew.h>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ComplexSprite, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::ComplexSprite, Engine::TransformComp);

void ComplexSprite::Initialize()
{
    Sprite::Initialize();
    // A blend program that is already set and alive, for instance one copied through Describe, is
    // kept.
    if (blendProgram.expired())
        blendProgram = ResourceReference::CachedOrLoaded<Engine::ProgramShader>(BlendProgramPath);
}

void ComplexSprite::Render(const Matrix4& matrix)
{
    const auto program = ProgramShader.lock();
    const auto texture = Texture.lock();
    const auto blend = blendProgram.lock();
    if (!program || !texture || !blend || !mesh || !mesh->HasGeometry())
        return;
    const auto scene = GraphicsManager::Instance()->GetRenderTargetA();
    const auto scratch = GraphicsManager::Instance()->GetRenderTargetB();
    if (!scene || !scratch)
        return;
    Vec2 start;
    Vec2 end;
    GetScreenUVWindow(start, end);
    GraphicsManager* graphics = GraphicsManager::Instance();
    const bool readsNothing = ReadsNothing(*program);
    // This must come before PrepareScratch, which adds the sprite's window to the used part of B;
    // after that ScratchClearUnder would refuse this very window.
    if (readsNothing && RenderAlone(matrix, *texture, start, end))
        return;
    if (readsNothing)
        graphics->PrepareScratch(start, end);
    else
        graphics->PrepareSceneSample(start, end, 0);

    ApplyBlendState();
    program->Use();
    mesh->Bind();
    program->SetMatrix("MVP", matrix);
    SetToneUniforms(*program);
    program->SetVec2("start_uvs", start);
    program->SetVec2("end_uvs", end);
    // Preparing the scene sample can leave another framebuffer bound, so B is bound only after it.
    scratch->BindFramebuffer();
    texture->Bind(0);
    program->SetInt("texture_sample", 0);
    scene->Bind(1);
    program->SetInt("render_texture", 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    // The scene target may be drawn into next: it must not stay bound for sampling while it is.
    glBindTexture(GL_TEXTURE_2D, 0);

    blend->Use();
    blend->SetMatrix("MVP", matrix);
    blend->SetVec2("start_uvs", start);
    blend->SetVec2("end_uvs", end);
    scratch->Bind(0);
    blend->SetInt("texture_sample", 0);
    // B is now the texture being sampled, so drawing must move off it first; sampling a texture
    // while rendering into it is undefined in GL.
    graphics->BindSceneFramebuffer();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    mesh->Unbind();
    glUseProgram(0);
}

bool ComplexSprite::UnseenWith(const Matrix4& matrix) const
{
    // Without a mesh or bounds the answer is false, so GraphicsManager goes on to call Render
    // instead of skipping the sprite.
    return mesh && mesh->HasBounds() && SpriteBatch::OutsideView(matrix, mesh->boundsMin, mesh->boundsMax);
}

bool ComplexSprite::ReadsNothing(const Engine::ProgramShader& program)
{
    // The match is by exact name: a program with the same look under another path takes the two
    // passes.
    return program.name == "./data/Shaders/Texture_modulation.program";
}

bool ComplexSprite::RenderAlone(const Matrix4& matrix, Engine::Texture& texture, Vec2 start, Vec2 end)
{
    // With the batch off everything is drawn the plain way, two passes here too (to compare pictures).
    GraphicsManager* graphics = GraphicsManager::Instance();
    // The one-pass program is given B's clear colour as what lies beneath the sprite, which holds
    // only while nothing has been recorded as drawn into B under this window this frame.
    if (!graphics->Batch().IsEnabled() || !SpriteBatch::IsAlphaBlend(*this) || !graphics->ScratchClearUnder(start, end))
        return false;
    const GLuint alone = graphics->Batch().OnePassComplexProgram();
    if (alone == 0)
        return false;
    const auto scratch = graphics->GetRenderTargetB();
    const Mesh* geometry = mesh.get();
    if (SpriteBatch::IsQuadMesh(*mesh))
    {
        // Where the image is transparent the second target keeps alpha 0 and the copy changes nothing;
        // where it is faint, its alpha squared is below half a level.
        const float faint = static_cast<float>(Engine::Texture::FaintAlpha) / 255.0f * Color.a;
        // The limit is where FaintAlpha * Color.a reaches about 11.3. A product of 8 gives
        // (8/255)² * 255 = 0.25, so the faint cover serves; 16 gives about 1.0, so the fuller
        // cover is needed. With no cover mesh the sprite's own quad is drawn.
        const Mesh* cover = faint * faint * 255.0f < 0.5f ? texture.FaintCoverMesh() : texture.CoverMesh();
        if (cover)
            geometry = cover;
    }
    ApplyBlendState();
    glUseProgram(alone);
    geometry->Bind();
    const auto at = [alone](const char* uniform) { return glGetUniformLocation(alone, uniform); };
    // GL_TRUE has GL transpose the matrix, as its values are stored row by row.
    glUniformMatrix4fv(at("MVP"), 1, GL_TRUE, matrix.m.data());
    glUniform4f(at("obj_color"), Color.r, Color.g, Color.b, Color.a);
    glUniform2f(at("white"), Whites.x, Whites.y);
    glUniform2f(at("black"), Blacks.x, Blacks.y);
    glUniform1f(at("ganma"), Ganma);
    glUniform4f(at("scratch_clear"), scratch->clearRed, scratch->clearGreen, scratch->clearBlue, 0.0f);
    texture.Bind(0);
    glUniform1i(at("texture_sample"), 0);
    graphics->BindSceneFramebuffer();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry->indexCount), GL_UNSIGNED_INT, nullptr);
    geometry->Unbind();
    glUseProgram(0);
    return true;
}

bool ComplexSprite::ReadArea(Vec2& low, Vec2& high, int& margin) const
{
    if (const auto program = ProgramShader.lock(); program && ReadsNothing(*program))
    {
        // Low above high marks an empty area, the same convention GraphicsManager uses for an
        // unused scratch rectangle; margin is left as the caller set it.
        low = {1.0f, 1.0f};
        high = {0.0f, 0.0f};
        return true;
    }
    if (!mesh || !mesh->HasBounds())
        return false;
    low = mesh->boundsMin;
    high = mesh->boundsMax;
    margin = 1;
    return true;
}

void ComplexSprite::Describe(PropertyVisitor& visitor)
{
    visitor.Value(PropertyKey("AdvancedBlendMode").KeptForFile(), AdvancedBlendMode);
    // Leave is called only after a successful Enter, so the visitor's nesting stays balanced when
    // the group is skipped.
    if (visitor.Enter("Sprite"))
    {
        Sprite::Describe(visitor);
        visitor.Leave();
    }
    visitor.Copied(blendProgram);
}

} // namespace Engine
