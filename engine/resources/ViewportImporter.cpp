/*
 * Turns the text of a ".viewport" file into a Viewport. Import builds a viewport that already has
 * the window's size, reads the file into a string and hands it to Parse, which works on local
 * copies of the fields. Parse first reads as many values as the text gives, then checks each
 * against its range, and only at the end writes them to the viewport. Out-of-range values are
 * replaced and reported in a single console line.
 */
#include "engine/resources/ViewportImporter.h"
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Viewport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace Engine
{

ENGINE_REGISTER_IMPORTER(".viewport", Engine::ViewportImporter);

namespace
{
/// Largest coordinate or size accepted, in pixels: far beyond any display, small enough for GL's ints.
constexpr float MaxPixels = 65536.0f;

bool ReadFloat(std::istream& in, float& value)
{
    // A failed extraction can store 0 in its target, so the caller's default is overwritten only
    // after success.
    float read = 0.0f;
    if (!(in >> read))
        return false;
    value = read;
    return true;
}

bool Skip(std::istream& in)
{
    // Extraction skips blanks first: "3 , 4" works, but in "3 4" the 4 itself would be eaten as
    // the separator.
    char separator = 0;
    return static_cast<bool>(in >> separator);
}

bool InRange(float value, float low, float high)
{
    // NaN and infinities fail here too.
    return std::isfinite(value) && value >= low && value <= high;
}
} // namespace

void ViewportImporter::Parse(std::istream& in, const std::string& path, Viewport& viewport)
{
    float x = viewport.x;
    float y = viewport.y;
    float width = viewport.width;
    float height = viewport.height;
    int clear = viewport.clearEveryFrame ? 1 : 0;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    // Each read runs only while the stream is good, so a short file keeps the values not reached.
    ReadFloat(in, x) && Skip(in) && ReadFloat(in, y) && ReadFloat(in, width) && Skip(in) &&
        ReadFloat(in, height) && (in >> clear) && Skip(in) && ReadFloat(in, color.r) && Skip(in) &&
        ReadFloat(in, color.g) && Skip(in) && ReadFloat(in, color.b) && Skip(in) && ReadFloat(in, color.a);

    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    WindowClientSize(windowWidth, windowHeight);
    bool rejected = false;
    if (!InRange(x, -MaxPixels, MaxPixels) || !InRange(y, -MaxPixels, MaxPixels))
    {
        x = 0.0f;
        y = 0.0f;
        rejected = true;
    }
    // Both sizes 0 is a valid way to ask for the window size, so nothing is reported; with 800,0
    // the width stays 800 and the height is replaced and reported.
    if (width == 0.0f && height == 0.0f)
    {
        width = windowWidth;
        height = windowHeight;
    }
    if (!InRange(width, 1.0f, MaxPixels))
    {
        width = windowWidth;
        rejected = true;
    }
    if (!InRange(height, 1.0f, MaxPixels))
    {
        height = windowHeight;
        rejected = true;
    }
    if (clear != 0 && clear != 1)
    {
        clear = 1;
        rejected = true;
    }
    // A component of 1.5 becomes 1 and -0.2 becomes 0.
    for (float* c : {&color.r, &color.g, &color.b, &color.a})
        if (!InRange(*c, 0.0f, 1.0f))
        {
            *c = std::isfinite(*c) ? std::clamp(*c, 0.0f, 1.0f) : 0.0f;
            rejected = true;
        }
    if (rejected)
        Console::Out() << "Viewport file " << path << " holds values out of range: they are replaced\n";
    viewport.x = x;
    viewport.y = y;
    viewport.width = width;
    viewport.height = height;
    viewport.clearEveryFrame = clear == 1;
    viewport.cleared = true;
    viewport.clearColor = color;
}

IResource* ViewportImporter::Import(const std::string& path)
{
    auto viewport = std::make_unique<Viewport>();
    viewport->name = path;
    std::string text;
    if (!RegularFile::Read(path, text))
    {
        Console::Out() << "Viewport not loaded, couldn't open file: " << path << '\n';
        viewport->fileOpened = false;
    }
    // Parsing runs even after a failed read; fileOpened then makes IsUsable return false.
    std::istringstream file(text);
    Parse(file, path, *viewport);
    // The caller receives a raw pointer and takes over ownership.
    return viewport.release();
}

std::string ViewportImporter::GetResourceType() const
{
    return Viewport::typeRecord.name;
}

} // namespace Engine
