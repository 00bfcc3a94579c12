#include "game/drawing/NoDrawZoneSprite.h"

#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include <array>
#include <cstdint>


namespace Game
{

ENGINE_REGISTER_CREATOR(Game::NoDrawZoneSprite, Engine::GraphicsManager);

namespace
{
// Blend table indices (equation RGB, alpha; source RGB, alpha; destination RGB, alpha): colour =
// source x destination colour, alpha = max(source, destination).
constexpr std::array<int32_t, 6> MultiplyKeepingAlpha{0, 4, 4, 1, 0, 1};
} // namespace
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
    complexMesh.Draw();

    copy->Use();
    copy->SetMatrix("MVP", matrix);
    copy->SetVec2("start_uvs", start);
    copy->SetVec2("end_uvs", end);
    scene->BindFramebuffer();
    scratch->Bind(0);
    copy->SetInt("texture_sample", 0);
    complexMesh.Draw();

    // The scene is multiplied by the zone's colour and texture; alpha keeps the larger of the two.
    Engine::RenderState::ApplyBlend(MultiplyKeepingAlpha);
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
    complexMesh.Draw();
    complexMesh.Unbind();
    // The passes bound programs, the mesh and textures by themselves: the next sprite binds its own.
    Engine::RenderState::Invalidate();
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
