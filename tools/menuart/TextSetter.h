#pragma once

#include "Canvas.h"

#include <string>

namespace Menuart
{

// Sets lines of text with one TrueType face through FreeType (grey-level anti-aliasing, no hinting, so
// the output depends only on the face and the library). Owns the library and the face.
class TextSetter
{
  public:
    explicit TextSetter(const std::string& fontPath);
    ~TextSetter();
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    // Width in pixels of the text at that pixel height.
    double Measure(const std::string& text, int pixelHeight);
    // Draws the text centred on (cx, cy) in `colour`, shrunk to fit `maxWidth` when it is wider.
    void Draw(Artgen::Canvas& canvas, const std::string& text, int pixelHeight, double cx, double cy,
              Artgen::Color colour, double maxWidth);

  private:
    void* library = nullptr;
    void* face = nullptr;
};

} // namespace Menuart
