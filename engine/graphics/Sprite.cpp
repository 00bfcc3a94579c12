/*
 * Draws a mesh with a texture, a program and tone settings, and works out which part of the screen
 * the object covers. Resources come from setters or from Describe, and Initialize fills in what is
 * still missing. Render binds through RenderState, so within a pass neighbouring sprites can share
 * bindings. Texture and program are weak references that are locked again for each draw, so
 * something else must own them.
 */
#include "engine/graphics/Sprite.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include <GL/glew.h>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::Sprite, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::Sprite, Engine::TransformComp);

namespace
{
/// The program a sprite made in code uses when it is given none.
constexpr size_t ModulationProgram = 2;

/// A resource reference that falls back to the file at `path` when the key leaves it empty.
template <class Resource> class WithFallback final : public PropertyKind<std::weak_ptr<Resource>>
{
  public:
    explicit WithFallback(const char* fallbackPath) : path(fallbackPath) {}
    void ReadTyped(ISerializer& serializer, const char* key, std::weak_ptr<Resource>& value) const override
    {
        // The fallback is judged by the result, not by the key's text: whatever leaves the
        // reference without a live resource brings in the file at the path.
        ReadValue(serializer, key, value);
        if (value.expired())
            value = ResourceReference::Resolve<Resource>(path);
    }

  private:
    const char* path;
};
const WithFallback<Texture> TextureOrBasic(Sprite::DefaultTexturePath);
const WithFallback<ProgramShader> ProgramOrBasic(Sprite::DefaultFileProgramPath);
} // namespace

// The base call comes first and sets the transform, the registration and a default mesh. A texture
// or program that is still alive is kept.
void Sprite::Initialize()
{
    RenderComp::Initialize();
    if (Texture.expired())
        Texture = ResourceReference::Default<Engine::Texture>();
    if (ProgramShader.expired())
        ProgramShader = ResourceReference::Default<Engine::ProgramShader>(ModulationProgram);
}

void Sprite::SetToneUniforms(const Engine::ProgramShader& program) const
{
    program.SetColor("obj_color", Color);
    program.SetVec2("white", Whites);
    program.SetFloat("ganma", Ganma);
    program.SetVec2("black", Blacks);
}

void Sprite::Render(const Matrix4& matrix)
{
    const auto program = ProgramShader.lock();
    // Checked before anything is bound, so a sprite that cannot draw leaves the GL state as it
    // was.
    if (!program || !mesh || !mesh->HasGeometry())
        return;
    RenderState::ApplyBlend(*this);
    RenderState::UseProgram(*program);
    RenderState::BindMesh(*mesh);
    program->SetMatrix("MVP", matrix);
    SetToneUniforms(*program);
    if (const auto texture = Texture.lock())
    {
        RenderState::BindTexture0(*texture);
        program->SetInt("texture_sample", 0);
    }
    // The null pointer is an offset of 0 into the index buffer bound with the mesh, so the mesh
    // must be bound by now.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    // Within a pass the next sprite may share all of this; the pass unbinds it at its end.
    if (!RenderState::InPass())
    {
        mesh->Unbind();
        glUseProgram(0);
    }
}

void Sprite::GetScreenUVWindow(Vec2& start, Vec2& end) const
{
    GetScreenUVWindow(start, end, {-0.5f, -0.5f}, {0.5f, 0.5f});
}

// Without a camera, world units count as pixels from the window's centre. In an 800 by 600 window,
// a quad at (100, 50) scaled 200 by 100 has u = 0.625, v = 0.583, du = 0.125 and dv = 0.083, so
// start is (0.5, 0.667) and end (0.75, 0.5).
void Sprite::GetScreenUVWindow(Vec2& start, Vec2& end, Vec2 low, Vec2 high) const
{
    // Where the sprite and its camera are drawn now (between their last two step poses).
    const Transform2D drawn = transform ? transform->GetDrawLocal() : Transform2D{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Vec2 scale = transform ? Vec2{drawn.scaleX, drawn.scaleY} : Vec2{};
    // A rectangle not centred on the origin moves the centre: from (0, 0) to (1, 1) at scale 200
    // by 100 it shifts by (100, 50).
    const Vec2 middle = (low + high) * 0.5f;
    const Vec2 position =
        transform ? Vec2{drawn.translateX + scale.x * middle.x, drawn.translateY + scale.y * middle.y} : Vec2{};
    const Vec2 half{scale.x * (high.x - low.x) / 2.0f, scale.y * (high.y - low.y) / 2.0f};
    const Camera* camera = nullptr;
    if (const Space* space = SpaceOf(this))
        for (const GameObject* child : space->children)
            if ((camera = child->GetComponent<Camera>()))
                break;
    Vec2 cameraPosition;
    if (camera && camera->transform)
    {
        const Transform2D eye = camera->transform->GetDrawLocal();
        cameraPosition = {eye.translateX, eye.translateY};
    }
    const Vec2 centre = camera ? camera->DrawnWorldToScreen(position) : position;
    // The half size is mapped as a point offset from the camera's drawn position, so the result
    // measures an extent, not a place in the world.
    const Vec2 size = camera ? camera->DrawnWorldToScreen(cameraPosition + half) : half;
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    WindowClientSize(windowWidth, windowHeight);
    const float u = centre.x / windowWidth + 0.5f;
    const float v = 1.0f - (0.5f - centre.y / windowHeight);
    const float du = size.x / windowWidth;
    const float dv = size.y / windowHeight;
    // v grows upwards, so start.y is above end.y for a positive scale; code needing low and high
    // corners has to sort them, as SceneSampler does.
    start = {u - du, v + dv};
    end = {u + du, v - dv};
}

void Sprite::Describe(PropertyVisitor& visitor)
{
    RenderComp::Describe(visitor);
    visitor.Value("Whites", Whites);
    visitor.Value("Blacks", Blacks);
    visitor.Value("Ganma", Ganma);
    visitor.Value("Texture", Texture, TextureOrBasic);
    visitor.Value("ProgramShader", ProgramShader, ProgramOrBasic);
}

} // namespace Engine
