/*
 * Selects a window size with two arrows and applies it to the main window. Initialize resolves the
 * pictures, finds the arrows and the optional companions, and matches the selection to the current
 * window. Update moves the selection; ApplySelection is then called by a click on the apply object
 * or, when there is none, by the arrow click itself. The selection may hold an index outside the
 * list, so the methods that index with it check the range first.
 */
#include "game/frontend/ArrowResolutionButton.h"

#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/CheckFullScreenButton.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ArrowResolutionButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::ArrowResolutionButton, Engine::TransformComp);

namespace
{
// The smallest window the game accepts, as for sizes read from the settings file.
constexpr float MinWindowSize = 64.0f;
} // namespace

size_t ArrowResolutionButton::Choices() const
{
    return paths.empty() ? resolutions.size() : std::min(resolutions.size(), paths.size());
}

void ArrowResolutionButton::Initialize()
{
    IButton::Initialize();
    textures.clear();
    for (const std::string& path : paths)
        textures.push_back(Engine::ResourceReference::Resolve<Engine::Texture>(path));
    arrows.Find(*this, leftArrow, rightArrow);
    Engine::GameObject* box = FindSibling(fullscreenName);
    fullscreenButton = box ? box->GetComponent<CheckFullScreenButton>() : nullptr;
    Engine::GameObject* applyObject = FindSibling(applyName);
    apply = applyObject ? applyObject->GetComponent<Engine::TransformComp>() : nullptr;
    if (!paths.empty() && paths.size() != resolutions.size())
        Engine::Console::Out() << "ArrowResolutionButton: " << resolutions.size() << " sizes but "
                               << paths.size() << " pictures: only the first " << Choices()
                               << " can be chosen\n";
    Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    // A full-screen window is not matched against the list, so the selection keeps the value it
    // had.
    if (window && !window->fullscreen)
    {
        const Engine::Vec2 current{window->width, window->height};
        const auto at = std::find(resolutions.begin(), resolutions.end(), current);
        // With no match this is the length of the list, an index past the end. ApplySelection then
        // falls back to entry 0, and the arrows step from 0.
        resolution = static_cast<int32_t>(at - resolutions.begin());
        if (at != resolutions.end())
            window->SetWindowed(true, current.x, current.y);
    }
}

void ArrowResolutionButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    arrows.Forget(object);
    // Update reads `apply` on each frame, so it must be cleared before its object is gone.
    // Clearing it also switches the button to applying on every arrow click.
    if (OwnedBy(apply, object))
        apply = nullptr;
    if (OwnedBy(fullscreenButton, object))
        fullscreenButton = nullptr;
}

void ArrowResolutionButton::Update()
{
    const ArrowTargets::Target target = arrows.Update(*this);
    // This block runs before the early return for no arrow click, because the apply object needs
    // its own hover and click test whatever the arrows report.
    if (apply)
    {
        const bool inside = InsideRectangle(apply, MouseWorld());
        Engine::Sprite* applySprite =
            apply->owner ? apply->owner->GetComponent<Engine::Sprite>(true) : nullptr;
        ApplyFeedback(applyHover.Step(inside), apply, applySprite, hoverScale, hoverAlpha);
        if (inside && LeftPressed())
            ApplySelection();
        // Set on every frame, so a new selection made below shows on the next Update.
        ShowSelection();
    }
    if (target == ArrowTargets::None)
        return;
    const size_t count = Choices();
    if (count > 0 && target != ArrowTargets::Self)
    {
        const long long step = target == ArrowTargets::RightArrow ? 1 : -1;
        // An index out of range counts as 0: with 4 sizes, a selection of 4 and the right arrow
        // give 1, the left arrow 3.
        const long long from = resolution >= 0 && static_cast<size_t>(resolution) < count ? resolution : 0;
        resolution = static_cast<int32_t>(WrapIndex(from + step, count));
        if (!apply)
        {
            ApplySelection();
            ShowSelection();
        }
    }
    Engine::Console::Out() << "Position: " << resolution << '\n';
}

void ArrowResolutionButton::ShowSelection()
{
    if (!sprite || textures.empty())
        return;
    const size_t at = resolution >= 0 && static_cast<size_t>(resolution) < textures.size()
                          ? static_cast<size_t>(resolution)
                          : 0;
    sprite->SetTexture(textures[at]);
}

bool ArrowResolutionButton::ApplySelection()
{
    Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    const size_t count = Choices();
    if (!window || count == 0)
        return false;
    // The corrected index is stored, so the picture shown afterwards matches the size applied.
    if (resolution < 0 || static_cast<size_t>(resolution) >= count)
        resolution = 0;
    const Engine::Vec2 size = resolutions[static_cast<size_t>(resolution)];
    int desktopWidth = 0;
    int desktopHeight = 0;
    Engine::Platform::Get().GetDesktopSize(desktopWidth, desktopHeight);
    // A desktop dimension of 0 or less is taken as unknown and sets no limit.
    const bool fits = (desktopWidth <= 0 || size.x <= static_cast<float>(desktopWidth)) &&
                      (desktopHeight <= 0 || size.y <= static_cast<float>(desktopHeight));
    // A NaN compares false with MinWindowSize and, when the desktop is unknown, meets no other
    // limit, so finiteness is tested by itself.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < MinWindowSize ||
        size.y < MinWindowSize || !fits)
    {
        Engine::Console::Out() << "Resolution " << size.x << " x " << size.y << " does not fit the desktop ("
                               << desktopWidth << " x " << desktopHeight << "): the window keeps its size\n";
        return false;
    }
    if (window->fullscreen)
    {
        if (fullscreenButton)
            fullscreenButton->Clear();
        window->ToggleFullscreen();
    }
    window->SetWindowed(true, size.x, size.y);
    return true;
}

void ArrowResolutionButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Left_Arrow", leftArrow);
    visitor.Value("Right_Arrow", rightArrow);
    visitor.Value("Resolutions", resolutions);
    visitor.Value("Paths", paths);
    visitor.Value("Resolution", resolution);
    visitor.Value("Fullscreen", fullscreenName);
    visitor.Value("Apply", applyName);
}

} // namespace Game
