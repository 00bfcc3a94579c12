#pragma once
#include <string>
#include <vector>

/// Pieces of scene files in the engine's format, as the fixtures write their levels: every fixture's
/// own fragments (bodies, colliders, cameras) are built from these.
namespace Testing::XmlPieces
{

/// A number as the serializer writes it ("%f").
std::string F(float v);
/// `<key value="v"/>`
std::string Value(const std::string& key, const std::string& v);
std::string Bool(bool b);
/// `<key x="x" y="y"/>`
std::string Vec(const std::string& key, float x, float y);
/// A transform component at (x, y), scaled by (scaleX, scaleY) and turned by `rotateDegrees`.
std::string Transform(float x, float y, float scaleX = 1.0f, float scaleY = 1.0f, float rotateDegrees = 0.0f);
/// A game object with its components and, when there are any, its children.
std::string Object(const std::string& name, const std::string& components, const std::string& children = "");
/// A space of layer 0 holding the objects.
std::string Space(const std::string& name, const std::string& children);
/// A scene file holding the spaces.
std::string Scene(const std::string& spaces);
/// A scene file holding the spaces whose resource list names only `resources`: reading it releases
/// every other loaded resource.
std::string SceneKeepingOnly(const std::vector<std::string>& resources, const std::string& spaces);
/// "Ground": a static box `width` wide and 1 high centred on x = 0 with its top at y = `top`, its
/// transform unscaled, of density 1 and the given friction.
std::string Ground(float top, float width, float friction = 0.2f);
/// Replaces the element of `key` (its first occurrence) with `element` in an object's text; throws
/// when the object has no such key.
std::string WithKey(const std::string& object, const std::string& key, const std::string& element);
/// The shipped character object ("./data/Scenes/Player.xml"), standing at (x, y); throws when the
/// file or its object is missing.
std::string ShippedPlayer(float x, float y);
/// The main camera's component, enabled, through the main viewport, starting at (x, y) showing
/// width x height units.
std::string MainCamera(float x, float y, float width, float height);

} // namespace Testing::XmlPieces
