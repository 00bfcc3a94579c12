#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace Artgen
{

// One generated file: its path below the output root ("Textures/Basic.png") and its pixels.
struct Image
{
    std::string path;
    Canvas canvas;
};

using ImageList = std::vector<Image>;

// Each family appends its images; the order of the list is the order the files are written in.
void AddBasicTexture(ImageList& out);
void AddBrushIcons(ImageList& out);
void AddRigidStrokes(ImageList& out);
void AddBouncyStrokes(ImageList& out);
void AddChainStrokes(ImageList& out);
void AddRigidDisc(ImageList& out);
void AddGlowSphere(ImageList& out);
void AddLoadingScreen(ImageList& out);
void AddPlayerSheets(ImageList& out);
void AddFeatherSheets(ImageList& out);
void AddDropCutscene(ImageList& out);
void AddPickupCursors(ImageList& out);
void AddBouncyDissolve(ImageList& out);
void AddNoDrawZone(ImageList& out);
void AddSandboxArt(ImageList& out);
void AddSandboxToolArt(ImageList& out);
void AddDeathPuff(ImageList& out);
void AddLevelPieces(ImageList& out);
void AddPrologueArt(ImageList& out);
void AddLevel2Art(ImageList& out);
void AddLevel1Art(ImageList& out);
void AddAppIcons(ImageList& out);

} // namespace Artgen
