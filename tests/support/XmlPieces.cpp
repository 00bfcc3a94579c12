#include "support/XmlPieces.h"

#include <cstdio>

namespace Testing::XmlPieces
{

std::string F(float v)
{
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
    return "<Engine::GameObject><Name value=\"" + name + "\"/><Components>" + components + "</Components>" +
           (children.empty() ? "" : "<Children>" + children + "</Children>") + "</Engine::GameObject>";
}

std::string Space(const std::string& name, const std::string& children)
{
    return "<Engine::Space><Name value=\"" + name + "\"/><Layer value=\"0\"/><Children>" + children +
           "</Children></Engine::Space>";
}

std::string MainCamera(float x, float y, float width, float height)
{
    return "<Engine::Camera>" + Value("Is_Enabled", "true") +
           "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr>" + Vec("Translate", x, y) +
           Vec("Scale", width, height) + Value("Rotate", "0") + "</Game_start_tr>" + Value("Is_main", "true") +
           "</Engine::Camera>";
}

} // namespace Testing::XmlPieces
