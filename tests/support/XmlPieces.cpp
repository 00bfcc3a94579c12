/*
 * Builds scene text by joining strings from the inside out: Value and Vec give the leaf elements,
 * Transform and MainCamera give components, Object wraps components, and Space and Scene wrap the
 * objects. Ground is a ready-made object put together the same way. Nothing here escapes its
 * input, so names and values must already be fit for an XML attribute. ShippedPlayer instead cuts
 * a finished object out of a file and moves it with WithKey.
 */
#include "support/XmlPieces.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace Testing::XmlPieces
{

std::string F(float v)
{
    // The longest finite float needs a sign, 39 digits, a point and 6 decimals, so 64 characters
    // are enough; 0.2f comes out as "0.200000".
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    return text;
}

std::string Value(const std::string& key, const std::string& v)
{
    return "<" + key + " value=\"" + v + "\"/>";
}

std::string Bool(bool b)
{
    return b ? "true" : "false";
}

std::string Vec(const std::string& key, float x, float y)
{
    return "<" + key + " x=\"" + F(x) + "\" y=\"" + F(y) + "\"/>";
}

std::string Object(const std::string& name, const std::string& components, const std::string& children)
{
    // Without children the Children element is left out altogether, while Components is written
    // even when empty.
    return "<Engine::GameObject><Name value=\"" + name + "\"/><Components>" + components + "</Components>" +
           (children.empty() ? "" : "<Children>" + children + "</Children>") + "</Engine::GameObject>";
}

std::string Space(const std::string& name, const std::string& children)
{
    return "<Engine::Space><Name value=\"" + name + "\"/><Layer value=\"0\"/><Children>" + children +
           "</Children></Engine::Space>";
}

std::string Scene(const std::string& spaces)
{
    return "<root><Spaces>" + spaces + "</Spaces></root>";
}

std::string SceneKeepingOnly(const std::vector<std::string>& resources, const std::string& spaces)
{
    // Size has to agree with the numbered entries after it: two resources give Size 2, then
    // Value_0 and Value_1.
    std::string list = "<ResourcePaths>" + Value("Size", std::to_string(resources.size()));
    for (size_t i = 0; i < resources.size(); ++i)
        list += Value("Value_" + std::to_string(i), resources[i]);
    return "<root><Resources>" + list + "</ResourcePaths></Resources><Spaces>" + spaces + "</Spaces></root>";
}

std::string Transform(float x, float y, float scaleX, float scaleY, float rotateDegrees)
{
    return "<Engine::TransformComp><Local>" + Vec("Translate", x, y) + Vec("Scale", scaleX, scaleY) +
           Value("Rotate", F(rotateDegrees)) + "</Local></Engine::TransformComp>";
}

std::string Ground(float top, float width, float friction)
{
    // The box is 1 high and centred on the transform, so its centre lies half a unit below the
    // top: top = 2 puts it at y = 1.5, reaching from 1 to 2.
    const std::string transform = Transform(0.0f, top - 0.5f);
    const std::string body = "<Engine::Rigidbody>" + Value("Static_body", "true") +
                             Value("Fix_rotation", "false") + Value("Density", "1") + "</Engine::Rigidbody>";
    const std::string box = "<Engine::ColliderBox>" + Value("DrawColliders", "false") + Vec("Offset", 0, 0) +
                            "<Colliders><Box_><Fixture_def/>" + Value("Density", "1") +
                            Value("Friction", F(friction)) + Value("isSensor", "false") +
                            Value("Restitution", "0") + Vec("Offset", 0, 0) + Value("Rotation", "0") +
                            Vec("Size", width, 1.0f) + "</Box_></Colliders></Engine::ColliderBox>";
    return Object("Ground", transform + body + box);
}

std::string WithKey(const std::string& object, const std::string& key, const std::string& element)
{
    // Matches only a self-closing element whose name is the whole key, as a space or "/>" must
    // follow: "Scale" does not match "<ScaleMode/>". The key enters the pattern unescaped, so it
    // must hold no regex characters.
    const std::regex pattern("<" + key + "( [^>]*)?/>");
    std::smatch match;
    if (!std::regex_search(object, match, pattern))
        throw std::runtime_error("no key " + key + " in the object");
    // Joining the pieces by hand keeps the element literal; regex_replace would give a "$" in it a
    // special meaning.
    return match.prefix().str() + element + match.suffix().str();
}

std::string ShippedPlayer(float x, float y)
{
    std::ifstream file("./data/Scenes/Player.xml");
    if (!file)
        throw std::runtime_error("the character's object file ./data/Scenes/Player.xml is missing");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // The first opening tag and the last closing tag are taken, so child objects nested in the
    // character stay inside the cut.
    const size_t begin = all.find("<Engine::GameObject>");
    const size_t end = all.rfind("</Engine::GameObject>");
    if (begin == std::string::npos || end == std::string::npos)
        throw std::runtime_error("no game object in ./data/Scenes/Player.xml");
    const std::string object = all.substr(begin, end + std::string("</Engine::GameObject>").size() - begin);
    // WithKey changes the first Translate in the text, so the character's own must stand before
    // that of any child or other component.
    return WithKey(object, "Translate", Vec("Translate", x, y));
}

std::string MainCamera(float x, float y, float width, float height)
{
    // The Scale of the start transform carries the width and height of the view.
    return "<Engine::Camera>" + Value("Is_Enabled", "true") +
           "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr>" + Vec("Translate", x, y) +
           Vec("Scale", width, height) + Value("Rotate", "0") + "</Game_start_tr>" + Value("Is_main", "true") +
           "</Engine::Camera>";
}

} // namespace Testing::XmlPieces
