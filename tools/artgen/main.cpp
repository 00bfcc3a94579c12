// artgen [output-root]: draws every default texture of the game and writes it below output-root
// (default "./data"). The output depends on nothing but this program, so running it twice gives the same
// bytes.
#include "Image.h"
#include "PngFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc > 2 ||
        (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")))
    {
        std::cerr << "usage: artgen [output-root]   (default ./data)\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "./data";
    try
    {
        // Fail before drawing anything when the output cannot be written at all.
        std::filesystem::create_directories(root);
        Artgen::ImageList images;
        Artgen::AddBasicTexture(images);
        Artgen::AddBrushIcons(images);
        Artgen::AddRigidStrokes(images);
        Artgen::AddBouncyStrokes(images);
        Artgen::AddChainStrokes(images);
        Artgen::AddRigidDisc(images);
        Artgen::AddGlowSphere(images);
        Artgen::AddLoadingScreen(images);
        Artgen::AddPlayerSheets(images);
        Artgen::AddFeatherSheets(images);
        Artgen::AddDropCutscene(images);
        Artgen::AddPickupCursors(images);
        Artgen::AddBouncyDissolve(images);
        Artgen::AddNoDrawZone(images);
        Artgen::AddSandboxArt(images);
        Artgen::AddSandboxToolArt(images);
        Artgen::AddDeathPuff(images);
        Artgen::AddLevelPieces(images);
        Artgen::AddPrologueArt(images);
        Artgen::AddLevel2Art(images);
        Artgen::AddLevel1Art(images);
        Artgen::AddAppIcons(images);
        for (const Artgen::Image& image : images)
        {
            Artgen::WriteFile(root / image.path, Artgen::EncodePng(image.canvas));
            std::cout << image.path << " " << image.canvas.Width() << "x" << image.canvas.Height() << "\n";
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
