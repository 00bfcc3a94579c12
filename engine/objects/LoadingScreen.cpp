/*
 * Builds and drives the small space drawn while a scene loads, on top of the ordinary scene and
 * factory code. Build must run first: it creates the space, fills it with objects and places them,
 * lets the presenter dress them and then initialises the lot. Step and ResetBar work on what Build
 * left behind and do nothing without a space. TearDown drops the space and clears the pointers,
 * after which Build can start over.
 */
#include "engine/objects/LoadingScreen.h"

#include "engine/window/WindowManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine
{

namespace
{
ILoadingScreenPresenter* presenter = nullptr;

GameObject* AddObject(Space* space, const char* name)
{
    GameObject* object = UnsavedObject::Create(name);
    if (object)
        space->AddChild(object);
    return object;
}

/// Adds a component by type name when that type can be created now, null otherwise.
Component* AddNamed(GameObject* object, const char* typeName)
{
    const TypeRecord* type = TypeRegistry::Find(typeName);
    // HasCreator is asked first because AddComponentByType lets the factory's exception through; a
    // type without a creator gives null here instead.
    if (!object || !type || !Factory::Instance()->HasCreator(typeName))
        return nullptr;
    return object->AddComponentByType(type);
}
} // namespace

void LoadingScreen::SetPresenter(ILoadingScreenPresenter* value)
{
    presenter = value;
}

void LoadingScreen::Build()
{
    if (space)
        TearDown();
    space = Factory::Instance()->CreateSpace(SpaceName);
    if (!space)
        return;
    Scene::Instance()->AddSpace(space);

    GameObject* cameraObject = AddObject(space, "Camera");
    camera = AddNamed(cameraObject, "Engine::Camera");
    GameObject* fondo = AddObject(space, "Fondo");
    background = AddNamed(fondo, "Engine::Sprite");
    GameObject* ruvaruzi = AddObject(space, "Ruvaruzi");
    animation = AddNamed(ruvaruzi, "Engine::SpriteAnimation");
    bar = AddObject(space, "Bar");

    const Window* window = WindowManager::Instance()->mainWindow;
    // Without a usable window the aspect is 540/960 = 0.5625, which puts the camera at about
    // (-0.333, -0.1875).
    const float aspect = window && window->width > 0 ? window->height / window->width : 540.0f / 960.0f;
    if (cameraObject && fondo && ruvaruzi)
    {
        auto* cameraTransform = cameraObject->GetComponent<TransformComp>();
        cameraTransform->local.translateX = -1.0f / 3.0f;
        cameraTransform->local.translateY = -(1.0f / 3.0f) * aspect;
        auto* fondoTransform = fondo->GetComponent<TransformComp>();
        fondoTransform->local = cameraTransform->local;
        auto* runner = ruvaruzi->GetComponent<TransformComp>();
        runner->local.translateX = fondoTransform->local.scaleX / 3.0f;
        runner->local.translateY = fondoTransform->local.scaleY / 3.0f;
        runner->local.scaleX *= 2.0f;
        runner->local.scaleY *= 2.0f;
        savedPosition = {runner->local.translateX, runner->local.translateY};
    }
    // Dressing comes before Initialize, so the components already have their look when they
    // initialise.
    if (presenter)
        presenter->Dress(*this);
    space->Initialize();
}

void LoadingScreen::Step()
{
    if (space && presenter)
        presenter->Present(*this);
}

void LoadingScreen::ResetBar()
{
    if (!space)
        return;
    if (bar)
        bar->Destroy();
    bar = AddObject(space, "Bar");
    // The space was initialised in Build, so an object added later has to be initialised by
    // itself.
    if (bar)
        bar->Initialize();
}

void LoadingScreen::TearDown()
{
    if (!space)
        return;
    // Taking the space out first clears its inScene flag, so Space::Destroy has no removal left to
    // do.
    Scene::Instance()->RemoveSpace(space);
    space->Destroy();
    space = nullptr;
    camera = nullptr;
    background = nullptr;
    animation = nullptr;
    bar = nullptr;
}

} // namespace Engine
