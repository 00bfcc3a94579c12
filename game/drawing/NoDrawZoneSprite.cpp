#include "game/drawing/NoDrawZoneSprite.h"

#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include <GL/glew.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::NoDrawZoneSprite, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Game::NoDrawZoneSprite, Engine::TransformComp);

void NoDrawZoneSprite::Initialize()
{
    Sprite::Initialize();
    if (textureToTextureProgram.expired())
        textureToTextureProgram = Engine::ResourceReference::Default<Engine::ProgramShader>();
    if (modulationProgram.expired())
        modulationProgram = Engine::ResourceReference::Default<Engine::ProgramShader>();
    if (complexMesh.DrawnIndexCount() == 0)
        Engine::Console::Out() << "NoDrawZoneSprite" << (owner ? " of " + owner->name : std::string())
                               << " has no Complex_mesh triangles: nothing is drawn\n";
}

void NoDrawZoneSprite::Render(const Engine::Matrix4& matrix)
{
    drawnPasses = 0;
    const auto own = ProgramShader.lock();
    const auto copy = textureToTextureProgram.lock();
    const auto modulation = modulationProgram.lock();
    if (!own || !copy || !modulation || complexMesh.vertexArray == 0 || complexMesh.DrawnIndexCount() == 0 ||
        !Engine::GraphicsManager::Exists())
        return;
    const auto scene = Engine::GraphicsManager::Instance()->GetRenderTargetA();
    const auto scratch = Engine::GraphicsManager::Instance()->GetRenderTargetB();
    if (!scene || !scratch)
        return;
    Engine::Vec2 start;
    Engine::Vec2 end;
    GetScreenUVWindow(start, end);
    const auto count = static_cast<GLsizei>(complexMesh.DrawnIndexCount());

    ApplyBlendState();
    complexMesh.Bind();
    own->Use();
    own->SetMatrix("MVP", matrix);
    own->SetVec2("start_uvs", start);
    own->SetVec2("end_uvs", end);
    own->SetVec2("texture_size", {scene->width, scene->height});
    scratch->BindFramebuffer();
    scene->Bind(0);
    own->SetInt("texture_sample", 0);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    copy->Use();
    copy->SetMatrix("MVP", matrix);
    copy->SetVec2("start_uvs", start);
    copy->SetVec2("end_uvs", end);
    scene->BindFramebuffer();
    scratch->Bind(0);
    copy->SetInt("texture_sample", 0);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint equationRGB = 0;
    GLint equationAlpha = 0;
    GLint sourceRGB = 0;
    GLint sourceAlpha = 0;
    GLint destinationRGB = 0;
    GLint destinationAlpha = 0;
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRGB);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
    glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRGB);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_RGB, &destinationRGB);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ONE, GL_ONE);
    modulation->Use();
    modulation->SetMatrix("MVP", matrix);
    modulation->SetVec2("start_uvs", start);
    modulation->SetVec2("end_uvs", end);
    SetToneUniforms(*modulation);
    if (const auto texture = Texture.lock())
    {
        texture->Bind(0);
        modulation->SetInt("texture_sample", 0);
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    glBlendEquationSeparate(static_cast<GLenum>(equationRGB), static_cast<GLenum>(equationAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(sourceRGB), static_cast<GLenum>(destinationRGB),
                        static_cast<GLenum>(sourceAlpha), static_cast<GLenum>(destinationAlpha));
    if (!blending)
        glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    complexMesh.Unbind();
    glUseProgram(0);
    drawnPasses = 3;
}

void NoDrawZoneSprite::Deserialize(Engine::ISerializer& serializer)
{
    Sprite::Deserialize(serializer);
    complexMesh.Deserialize(serializer);
    serializer.ReadProgramShader("TextureToTextureProgram", &textureToTextureProgram);
    serializer.ReadProgramShader("Modulation", &modulationProgram);
}

void NoDrawZoneSprite::Serialize(Engine::ISerializer& serializer)
{
    Sprite::Serialize(serializer);
    complexMesh.Serialize(serializer);
    serializer.WriteProgramShader("TextureToTextureProgram", &textureToTextureProgram);
    serializer.WriteProgramShader("Modulation", &modulationProgram);
}

Engine::Component* NoDrawZoneSprite::CloneComponent()
{
    auto* copy = dynamic_cast<NoDrawZoneSprite*>(Engine::Component::CloneComponent());
    if (copy)
    {
        CopySpriteStateTo(*copy);
        copy->complexMesh.positions = complexMesh.positions;
        copy->complexMesh.indices = complexMesh.indices;
        copy->complexMesh.BuildBuffers();
        copy->textureToTextureProgram = textureToTextureProgram;
        copy->modulationProgram = modulationProgram;
    }
    return copy;
}

} // namespace Game
