#include "engine/graphics/LoadingScreenPresenter.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceReference.h"

#include <filesystem>
#include <system_error>

namespace Engine
{

namespace
{
constexpr int32_t BackgroundDepth = -10;

std::shared_ptr<Texture> LoadingTexture(const char* path)
{
    // The screen shows while a scene loads: a missing picture must not stop it with a message box.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return ResourceReference::Default<Texture>();
    return ResourceReference::Resolve<Texture>(path);
}
TransformComp* TransformOf(const Component* component)
{
    return component && component->owner ? component->owner->GetComponent<TransformComp>() : nullptr;
}
} // namespace

void LoadingScreenPresenter::Layout(LoadingScreen& screen)
{
    auto* camera = dynamic_cast<Camera*>(screen.camera);
    TransformComp* view = TransformOf(screen.camera);
    TransformComp* background = TransformOf(screen.background);
    TransformComp* runner = TransformOf(screen.animation);
    const auto viewport = ResourceReference::Default<Viewport>();
    if (!camera || !view || !background || !runner || !viewport)
        return;
    // The camera takes its size from the main viewport now rather than at its initialisation, so that
    // the background copying its transform covers the whole view instead of one world unit.
    camera->SetViewport(viewport);
    view->local.scaleX = viewport->width / Camera::PixelsPerUnit;
    view->local.scaleY = viewport->height / Camera::PixelsPerUnit;
    background->local = view->local;
    runner->local.translateX = background->local.scaleX / 3.0f;
    runner->local.translateY = background->local.scaleY / 3.0f;
    screen.savedPosition = {runner->local.translateX, runner->local.translateY};
}

void LoadingScreenPresenter::Dress(LoadingScreen& screen)
{
    presented = false;
    Layout(screen);
    if (auto* background = dynamic_cast<Sprite*>(screen.background))
    {
        background->SetZOrder(BackgroundDepth);
        if (!backgroundTexture)
            backgroundTexture = LoadingTexture(BackgroundTexturePath);
        background->SetTexture(backgroundTexture);
    }
    if (auto* animation = dynamic_cast<SpriteAnimation*>(screen.animation))
    {
        if (!animationTexture)
            animationTexture = LoadingTexture(AnimationTexturePath);
        animation->SetTexture(animationTexture);
        animation->Columns = 4;
        animation->Rows = 3;
        animation->Index = 0;
        animation->Color = {1.0f, 1.0f, 1.0f, 1.0f};
        // The screen moves the animation itself, one cell per step, whatever the frame time.
        animation->Playing = false;
    }
}

void LoadingScreenPresenter::Present(LoadingScreen& screen)
{
    const double now = Platform::Get().NowSeconds();
    if (presented && now - lastPresent < FrameInterval)
        return;
    presented = true;
    lastPresent = now;
    GraphicsManager::Instance()->Update();
    if (auto* animation = dynamic_cast<SpriteAnimation*>(screen.animation))
    {
        const int32_t cells = animation->Rows * animation->Columns;
        animation->Index = cells > 0 ? (animation->Index + 1) % cells : 0;
    }
}

} // namespace Engine
