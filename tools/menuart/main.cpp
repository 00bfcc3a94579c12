// menuart [output-root]: draws the menu textures below output-root (default "./data"). The output depends on
// nothing but this program, FreeType and the DejaVu font, so running it twice gives the same bytes.
#include "FontAtlas.h"
#include "Image.h"
#include "MenuArt.h"
#include "PngFile.h"
#include "TextSetter.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc > 2 ||
        (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")))
    {
        std::cerr << "usage: menuart [output-root]   (default ./data)\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "./data";
    try
    {
        std::filesystem::create_directories(root);
        Menuart::TextSetter text(MENUART_FONT);
        Artgen::ImageList images;
        Menuart::AddMenuTextures(images, text);
        Menuart::TextSetter mono(MENUART_MONO_FONT);
        Menuart::AddFontAtlas(images, mono);
        for (const Artgen::Image& image : images)
        {
            Artgen::WriteFile(root / image.path, Artgen::EncodePng(image.canvas));
            std::cout << image.path << " " << image.canvas.Width() << "x" << image.canvas.Height() << "\n";
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "menuart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
