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
    if (!own || !copy || !modulation || complexMesh.vertexArray == 0 || complexMesh.DrawnIndexCount() == 0)
        return;
    const auto scene = Engine::GraphicsManager::Instance()->GetRenderTargetA();
    const auto scratch = Engine::GraphicsManager::Instance()->GetRenderTargetB();
    if (!scene || !scratch)
        return;
    // The passes sample the targets over the polygon's own box (what its texture coordinates span),
    // so that every fragment reads the scene right under it; the object's scale alone is not the
    // polygon's size.
    Engine::Vec2 low;
    Engine::Vec2 high;
    complexMesh.Bounds(low, high);
    Engine::Vec2 start;
    Engine::Vec2 end;
    GetScreenUVWindow(start, end, low, high);
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    // The blur reads up to six pixels beyond the polygon's box.
    graphics->PrepareSceneSample(start, end, BlurReach);
    const auto prepare = [&](const Engine::ProgramShader& program)
    {
        program.Use();
        program.SetMatrix("MVP", matrix);
        program.SetVec2("start_uvs", start);
        program.SetVec2("end_uvs", end);
    };

    // 1: the scene under the zone, through the zone's own program, into the second target.
    ApplyBlendState();
    complexMesh.Bind();
    prepare(*own);
    own->SetVec2("texture_size", {scene->width, scene->height});
    scratch->BindFramebuffer();
    scene->Bind(0);
    own->SetInt("texture_sample", 0);
    complexMesh.Draw();

    // 2: back into the scene (binding the second target replaces the scene target on unit 0).
    prepare(*copy);
    graphics->BindSceneFramebuffer();
    scratch->Bind(0);
    copy->SetInt("texture_sample", 0);
    complexMesh.Draw();

    // 3: the scene multiplied by the zone's colour and texture: colour add (destination colour x
    // source, zero), alpha max (one, one). The component's own blend state is put back afterwards.
    const std::array<int32_t, 6> kept{EquationRGB, EquationAlpha, SrcRGB, SrcAlpha, DstRGB, DstAlpha};
    EquationRGB = 0;   // add
    EquationAlpha = 4; // max
    SrcRGB = 4;        // destination colour
    DstRGB = 0;        // zero
    SrcAlpha = 1;      // one
    DstAlpha = 1;      // one
    ApplyBlendState();
    prepare(*modulation);
    SetToneUniforms(*modulation);
    if (const auto texture = Texture.lock())
    {
        texture->Bind(0);
        modulation->SetInt("texture_sample", 0);
    }
    complexMesh.Draw();
    EquationRGB = kept[0];
    EquationAlpha = kept[1];
    SrcRGB = kept[2];
    SrcAlpha = kept[3];
    DstRGB = kept[4];
    DstAlpha = kept[5];
    ApplyBlendState();
    complexMesh.Unbind();
    Engine::RenderState::Invalidate();
    drawnPasses = 3;
}

bool NoDrawZoneSprite::ReadArea(Engine::Vec2& low, Engine::Vec2& high, int& margin) const
{
    if (complexMesh.positions.empty())
        return false;
    complexMesh.Bounds(low, high);
    margin = BlurReach;
    return true;
}

void NoDrawZoneSprite::Describe(Engine::PropertyVisitor& visitor)
{
    Sprite::Describe(visitor);
    complexMesh.Describe(visitor);
    visitor.Value("TextureToTextureProgram", textureToTextureProgram);
    visitor.Value("Modulation", modulationProgram);
}

void NoDrawZoneSprite::Deserialize(Engine::ISerializer& serializer)
{
    Component::Deserialize(serializer);
    complexMesh.BuildBuffers();
}

Engine::Component* NoDrawZoneSprite::CloneComponent()
{
    auto* copy = dynamic_cast<NoDrawZoneSprite*>(Engine::Component::CloneComponent());
    if (copy)
        copy->complexMesh.BuildBuffers();
    return copy;
}

} // namespace Game
