#include "engine/graphics/HiddenParts.h"

#include "engine/graphics/RenderComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/Texture.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace Engine
{

namespace
{
/// The shipped sprite programs whose vertex stage places the unit quad by "MVP" and hands its texture
/// coordinates on as they are: a piece of the quad shows the same texels there as the whole quad.
constexpr const char* QuadPrograms[] = {"./data/Shaders/Texture_modulation.program",
                                        "./data/Shaders/Texture.program", "./data/Shaders/Basic.program"};
/// Pieces one sprite may be drawn as, and hiding rectangles a pass keeps: past them nothing more is cut.
constexpr size_t MostPieces = 256;
constexpr size_t MostOccluders = 512;
/// How far, in pixels, a hiding rectangle is drawn in from its edges: a pixel centre on the edge is
/// drawn by both the hidden sprite and the one over it, whatever the rounding of either.
constexpr float EdgeSlack = 0.25f;
/// Software rasterisers shade in blocks of 4 x 4 pixels: a piece edge inside a block shades all of it.
constexpr float Block = 4.0f;
/// Opaque parts smaller than this many pixels hide too little to be worth cutting around (and a
/// thousand small sprites would each be tried against every other).
constexpr float SmallestOccluder = 48.0f * 48.0f;

/// True for a matrix that places the quad on screen without a turn, a shear or a perspective.
bool Upright(const Matrix4& m)
{
    return m(3, 0) == 0.0f && m(3, 1) == 0.0f && m(3, 3) == 1.0f && m(0, 0) != 0.0f && m(1, 1) != 0.0f &&
           std::isfinite(m(0, 0)) && std::isfinite(m(1, 1)) && std::isfinite(m(0, 3)) && std::isfinite(m(1, 3)) &&
           m(0, 1) == 0.0f && m(1, 0) == 0.0f;
}

bool DrawsQuadPieces(const ProgramShader& program)
{
    return std::any_of(std::begin(QuadPrograms), std::end(QuadPrograms),
                       [&program](const char* path) { return program.name == path; });
}

/// The screen rectangle (clip space) of a rectangle of the quad's texture coordinates.
HiddenParts::Rect OnScreen(const Matrix4& m, float u0, float v0, float u1, float v1)
{
    const float xa = m(0, 0) * (u0 - 0.5f) + m(0, 3);
    const float xb = m(0, 0) * (u1 - 0.5f) + m(0, 3);
    const float ya = m(1, 1) * (0.5f - v0) + m(1, 3);
    const float yb = m(1, 1) * (0.5f - v1) + m(1, 3);
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

/// The rectangle of the quad's texture coordinates under a screen rectangle (clip space).
HiddenParts::Rect InQuad(const Matrix4& m, const HiddenParts::Rect& r)
{
    const float ua = (r.x0 - m(0, 3)) / m(0, 0) + 0.5f;
    const float ub = (r.x1 - m(0, 3)) / m(0, 0) + 0.5f;
    const float va = 0.5f - (r.y0 - m(1, 3)) / m(1, 1);
    const float vb = 0.5f - (r.y1 - m(1, 3)) / m(1, 1);
    return {std::min(ua, ub), std::min(va, vb), std::max(ua, ub), std::max(va, vb)};
}

bool Meets(const HiddenParts::Rect& a, const HiddenParts::Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

HiddenParts::Rect Within(const HiddenParts::Rect& a, const HiddenParts::Rect& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool IsEmpty(const HiddenParts::Rect& r)
{
    return !(r.x0 < r.x1 && r.y0 < r.y1);
}

constexpr HiddenParts::Rect View{-1.0f, -1.0f, 1.0f, 1.0f};

/// A rectangle of a pass's clip space in window pixels, and back.
HiddenParts::Rect InWindow(const HiddenParts::Rect& r, const HiddenParts::Area& a)
{
    return {a.x + (r.x0 + 1.0f) * 0.5f * a.width, a.y + (r.y0 + 1.0f) * 0.5f * a.height,
            a.x + (r.x1 + 1.0f) * 0.5f * a.width, a.y + (r.y1 + 1.0f) * 0.5f * a.height};
}

HiddenParts::Rect InClip(const HiddenParts::Rect& r, const HiddenParts::Area& a)
{
    return {(r.x0 - a.x) / (0.5f * a.width) - 1.0f, (r.y0 - a.y) / (0.5f * a.height) - 1.0f,
            (r.x1 - a.x) / (0.5f * a.width) - 1.0f, (r.y1 - a.y) / (0.5f * a.height) - 1.0f};
}
} // namespace

HiddenParts::~HiddenParts()
{
    Release();
}

void HiddenParts::Release()
{
    GLContext::DeleteBuffer(vertexBuffer);
    GLContext::DeleteBuffer(indexBuffer);
    GLContext::DeleteVertexArray(vertexArray);
    vertexCapacity = 0;
    indexCapacity = 0;
}

bool HiddenParts::Subtract(const std::vector<Rect>& from, const Rect& hole, std::vector<Rect>& out, size_t most,
                           bool& changed)
{
    out.clear();
    bool met = false;
    for (const Rect& a : from)
    {
        if (!Meets(a, hole))
        {
            out.push_back(a);
            continue;
        }
        met = true;
        const float y0 = std::max(a.y0, hole.y0);
        const float y1 = std::min(a.y1, hole.y1);
        if (hole.y0 > a.y0)
            out.push_back({a.x0, a.y0, a.x1, hole.y0});
        if (hole.y1 < a.y1)
            out.push_back({a.x0, hole.y1, a.x1, a.y1});
        if (hole.x0 > a.x0)
            out.push_back({a.x0, y0, hole.x0, y1});
        if (hole.x1 < a.x1)
            out.push_back({hole.x1, y0, a.x1, y1});
    }
    if (out.size() > most)
    {
        out = from;
        return false;
    }
    changed = changed || met;
    return true;
}

void HiddenParts::BeginFrame(size_t passes)
{
    cutOf.resize(passes);
    for (std::vector<int32_t>& pass : cutOf)
        pass.clear();
    cuts.clear();
    occluders.clear();
    vertices.clear();
    indices.clear();
}

void HiddenParts::Forget(size_t pass)
{
    if (pass < cutOf.size())
        cutOf[pass].clear();
}

void HiddenParts::Gather(size_t pass, const std::vector<RenderComp*>& order, const std::vector<uint32_t>& visit,
                         const Matrix4& viewProjection, const Area& area)
{
    if (pass >= cutOf.size())
        return;
    cutOf[pass].assign(visit.size(), -1);
    if (area.width <= 0.0f || area.height <= 0.0f)
        return;
    for (size_t k = visit.size(); k-- > 0;)
    {
        const RenderComp& component = *order[visit[k]];
        if (!component.IsEnabled())
            continue;
        const Matrix4 matrix = component.ModelViewProjection(viewProjection);
        if (!component.OnlyDraws())
        {
            ForgetOccludersUnder(component, matrix, area);
            continue;
        }
        if (!occluders.empty() && Pieces(component, matrix, area))
        {
            cutOf[pass][k] = static_cast<int32_t>(cuts.size());
            Cut& cut = cuts.emplace_back();
            cut.firstIndex = static_cast<uint32_t>(indices.size());
            for (const Rect& piece : pieces)
            {
                const auto first = static_cast<uint32_t>(vertices.size() / Mesh::FullLayoutFloats);
                for (const auto& [u, v] : {std::array<float, 2>{piece.x0, piece.y1},
                                           {piece.x1, piece.y1},
                                           {piece.x1, piece.y0},
                                           {piece.x0, piece.y0}})
                    vertices.insert(vertices.end(), {u - 0.5f, 0.5f - v, u, v, 1.0f, 1.0f, 1.0f, 1.0f});
                indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
            }
            cut.indexCount = static_cast<uint32_t>(indices.size()) - cut.firstIndex;
        }
        AddOccluders(component, matrix, area);
    }
}

bool HiddenParts::Pieces(const RenderComp& component, const Matrix4& matrix, const Area& area)
{
    if (!SpriteBatch::IsPlainSprite(component) || !component.mesh || !component.mesh->HasGeometry() ||
        !SpriteBatch::IsQuadMesh(*component.mesh) || !Upright(matrix))
        return false;
    const auto& sprite = static_cast<const Sprite&>(component);
    const std::shared_ptr<ProgramShader> program = sprite.ProgramShader.lock();
    const std::shared_ptr<Texture> image = sprite.Texture.lock();
    if (!program || !image || !DrawsQuadPieces(*program))
        return false;
    pieces.clear();
    // Where the batch would draw the image's cover, the cut starts from the cover.
    if (SpriteBatch::KeepsAlpha(*program) && SpriteBatch::IsAlphaBlend(sprite) && !image->CoverParts().empty())
        for (const auto& [u0, v0, u1, v1] : image->CoverParts())
            pieces.push_back({u0, v0, u1, v1});
    else
        pieces.push_back({0.0f, 0.0f, 1.0f, 1.0f});
    bool changed = false;
    for (const Rect& occluder : occluders)
    {
        const Rect hole = InQuad(matrix, InClip(occluder, area));
        if (Subtract(pieces, hole, scratch, MostPieces, changed))
            pieces.swap(scratch);
    }
    if (!changed)
        return false;
    // What lies beyond the view is not drawn either way; the edges inside it stay as they were.
    const Rect shown = InQuad(matrix, View);
    scratch.clear();
    for (const Rect& piece : pieces)
        if (const Rect kept = Within(piece, shown); !IsEmpty(kept))
            scratch.push_back(kept);
    pieces.swap(scratch);
    return true;
}

void HiddenParts::AddOccluders(const RenderComp& component, const Matrix4& matrix, const Area& area)
{
    if (!SpriteBatch::IsPlainSprite(component) || component.Color.a < 1.0f ||
        !SpriteBatch::IsAlphaBlend(component) || !component.mesh || !component.mesh->HasGeometry() ||
        !SpriteBatch::IsQuadMesh(*component.mesh) || !Upright(matrix))
        return;
    const auto& sprite = static_cast<const Sprite&>(component);
    const std::shared_ptr<ProgramShader> program = sprite.ProgramShader.lock();
    const std::shared_ptr<Texture> image = sprite.Texture.lock();
    if (!program || !image || !SpriteBatch::KeepsAlpha(*program))
        return;
    for (const auto& [u0, v0, u1, v1] : image->OpaqueParts())
    {
        if (occluders.size() >= MostOccluders)
            return;
        const Rect r = InWindow(Within(OnScreen(matrix, u0, v0, u1, v1), View), area);
        // In to the rasteriser's blocks of pixels, so that the pieces of what it hides end on them.
        const Rect blocks{std::ceil((r.x0 + EdgeSlack) / Block) * Block, std::ceil((r.y0 + EdgeSlack) / Block) * Block,
                          std::floor((r.x1 - EdgeSlack) / Block) * Block,
                          std::floor((r.y1 - EdgeSlack) / Block) * Block};
        if (!IsEmpty(blocks) && (blocks.x1 - blocks.x0) * (blocks.y1 - blocks.y0) >= SmallestOccluder)
            occluders.push_back(blocks);
    }
}

void HiddenParts::ForgetOccludersUnder(const RenderComp& component, const Matrix4& matrix, const Area& area)
{
    if (component.UnseenWith(matrix))
        return;
    Vec2 low;
    Vec2 high;
    int margin = 0;
    if (!component.ReadArea(low, high, margin) || !Upright(matrix))
    {
        occluders.clear();
        return;
    }
    if (!(low.x <= high.x && low.y <= high.y))
        return; // it reads nothing drawn
    const float xa = matrix(0, 0) * low.x + matrix(0, 3);
    const float xb = matrix(0, 0) * high.x + matrix(0, 3);
    const float ya = matrix(1, 1) * low.y + matrix(1, 3);
    const float yb = matrix(1, 1) * high.y + matrix(1, 3);
    const Rect inWindow = InWindow({std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)}, area);
    const auto reach = static_cast<float>(margin + 1);
    const Rect read{inWindow.x0 - reach, inWindow.y0 - reach, inWindow.x1 + reach, inWindow.y1 + reach};
    std::erase_if(occluders, [&read](const Rect& r) { return Meets(r, read); });
}

void HiddenParts::Upload()
{
    if (indices.empty() || !GLContext::Available())
        return;
    if (vertexArray == 0)
    {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const GLsizei stride = Mesh::FullLayoutFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
    else
        glBindVertexArray(vertexArray);
    RenderState::ForgetMesh();
    const size_t vertexBytes = vertices.size() * sizeof(float);
    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    // Fresh storage every pass (the driver hands back the old once its draws are done); it grows
    // geometrically and is never shrunk.
    while (vertexCapacity < vertexBytes)
        vertexCapacity = std::max<size_t>(vertexCapacity * 2, 16 * 1024);
    while (indexCapacity < indexBytes)
        indexCapacity = std::max<size_t>(indexCapacity * 2, 4 * 1024);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void HiddenParts::Draw(size_t pass, size_t k, Sprite& sprite, const Matrix4& matrix)
{
    if (!IsCut(pass, k) || vertexArray == 0)
        return;
    const Cut& cut = cuts[static_cast<size_t>(cutOf[pass][k])];
    const std::shared_ptr<ProgramShader> program = sprite.ProgramShader.lock();
    const std::shared_ptr<Texture> image = sprite.Texture.lock();
    if (cut.indexCount == 0 || !program || !image)
        return;
    RenderState::ApplyBlend(sprite);
    RenderState::UseProgram(*program);
    RenderState::ForgetMesh();
    glBindVertexArray(vertexArray);
    program->SetMatrix("MVP", matrix);
    program->SetColor("obj_color", sprite.Color);
    program->SetVec2("white", sprite.Whites);
    program->SetFloat("ganma", sprite.Ganma);
    program->SetVec2("black", sprite.Blacks);
    RenderState::BindTexture0(*image);
    program->SetInt("texture_sample", 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cut.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(cut.firstIndex) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

} // namespace Engine
