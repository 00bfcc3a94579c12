/*
 * Draws lines of text as one sprite per visible character, in a space of its own that is built on
 * the first AddLine. A round of text is Begin, then AddLine for each line, then Show. Glyph
 * objects are pooled: used counts those taken in this round, the pool grows when it runs out, and
 * Show disables the leftovers.
 */
#include "engine/app/TextOverlay.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"

namespace Engine
{

namespace
{
// Above every layer a scene file gives.
constexpr uint32_t OverlayLayer = 1u << 30;
// A camera of the main viewport sees this many pixels per world unit.
constexpr float PixelsPerUnit = Camera::PixelsPerUnit;

// Not saved, so overlay objects stay out of scene files. Initialize is left to the caller, after
// it has added its own components.
GameObject* AddObject(Space& space, const char* name)
{
    GameObject* object = Factory::Instance()->CreateGameObject(name);
    if (!object)
        return nullptr;
    object->saveEnabled = false;
    space.AddChild(object);
    Factory::Instance()->AddComponent<TransformComp>(object);
    return object;
}
} // namespace

// Only forgets the pointers and deletes nothing; the next AddLine then builds a new space and a
// new pool.
void TextOverlay::Reset()
{
    space = nullptr;
    glyphs.clear();
    lines.clear();
    shown.clear();
    used = 0;
}

bool TextOverlay::Build()
{
    if (space)
        return true;
    space = Factory::Instance()->CreateSpace(SpaceName);
    if (!space)
        return false;
    space->layer = OverlayLayer;
    space->saveEnabled = false;
    Scene::Instance()->AddSpace(space);
    if (GameObject* cameraObject = AddObject(*space, "Camera"))
        Factory::Instance()->AddComponent<Camera>(cameraObject);
    space->Initialize();
    return true;
}

SpriteAnimation* TextOverlay::Glyph(size_t index)
{
    // Usually adds one glyph at most, but a failed creation leaves used already advanced, so a
    // later call may have several to make.
    while (glyphs.size() <= index)
    {
        GameObject* object = AddObject(*space, "Glyph");
        auto* glyph = object ? Factory::Instance()->AddComponent<SpriteAnimation>(object) : nullptr;
        if (!glyph)
            return nullptr;
        glyph->Rows = SheetRows;
        glyph->Columns = SheetColumns;
        glyph->Playing = false;
        glyph->SetTexture(ResourceReference::CachedOrLoaded<Texture>(GlyphSheetPath));
        object->Initialize();
        glyphs.push_back(glyph);
    }
    return glyphs[index];
}

void TextOverlay::Begin()
{
    lines.clear();
    used = 0;
}

void TextOverlay::AddLine(const std::string& text, Vec2 pixels, Color color, float size)
{
    if (!Build())
        return;
    lines.push_back(text);
    const float width = GlyphWidth * size / PixelsPerUnit;
    const float height = GlyphHeight * size / PixelsPerUnit;
    // Starts half a glyph to the right of pixels.x, because x is the glyph's translation and not
    // its left edge; y is used as given.
    float x = pixels.x / PixelsPerUnit + width / 2.0f;
    const float y = pixels.y / PixelsPerUnit;
    for (const unsigned char c : text)
    {
        // A space takes no glyph from the pool but still moves x on by one width.
        if (c != ' ')
        {
            SpriteAnimation* glyph = Glyph(used++);
            if (!glyph)
                return;
            // Sheet cells follow the character codes from 32, so 'A' (65) is cell 33 and '~' (126)
            // is cell 94. Any other byte shows the last cell; a UTF-8 character of two bytes
            // therefore takes two such cells.
            glyph->Index = c > 32 && c < 127 ? c - 32 : SheetColumns * SheetRows - 1;
            glyph->Color = color;
            glyph->owner->SetEnabled(true);
            TransformComp* transform = glyph->owner->GetComponent<TransformComp>();
            transform->local.translateX = x;
            transform->local.translateY = y;
            transform->local.scaleX = width;
            transform->local.scaleY = height;
            transform->local.rotation = 0.0f;
        }
        x += width;
    }
}

void TextOverlay::Show()
{
    // With 10 glyphs in the pool and 7 used this round, glyphs 7 to 9 still show older text and
    // are switched off.
    for (size_t i = used; i < glyphs.size(); ++i)
        if (glyphs[i]->owner->IsEnabled())
            glyphs[i]->owner->SetEnabled(false);
    // Copied only here, so shown keeps the last finished text while lines is being refilled.
    shown = lines;
}

} // namespace Engine
