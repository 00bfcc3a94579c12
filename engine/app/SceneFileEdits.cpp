#include "engine/app/SceneFileEdits.h"

#include "engine/core/RegularFile.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/XMLSerializer.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace Engine
{

namespace
{
// In double precision: a turn of 15 degrees kept in float radians comes back as 15.000000.
constexpr double RadiansToDegrees = 180.0 / 3.14159265358979323846;

const char* NameOf(const tinyxml2::XMLElement& element)
{
    const tinyxml2::XMLElement* name = element.FirstChildElement("Name");
    const char* value = name ? name->Attribute("value") : nullptr;
    return value ? value : "";
}

/// The `occurrence`-th child element of `list` named `name` (by its "Name" value).
tinyxml2::XMLElement* FindNamed(tinyxml2::XMLElement* list, const SceneFileEdits::Step& step)
{
    int seen = 0;
    for (tinyxml2::XMLElement* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (step.name == NameOf(*e) && seen++ == step.occurrence)
            return e;
    return nullptr;
}

tinyxml2::XMLElement* Find(tinyxml2::XMLElement* root, const SceneFileEdits::Path& path)
{
    if (!root || path.empty())
        return nullptr;
    tinyxml2::XMLElement* current = FindNamed(root->FirstChildElement("Spaces"), path.front());
    for (size_t i = 1; current && i < path.size(); ++i)
        current = FindNamed(current->FirstChildElement("Children"), path[i]);
    return current;
}

/// As the serializer writes numbers ("%f"), rounded to the float's own precision first, so that a crate
/// nudged from -86 by 0.1 is written -85.900000, not -85.900002.
std::string Format(float value)
{
    const double rounded = std::round(static_cast<double>(value) * 1e5) / 1e5;
    char text[64];
    std::snprintf(text, sizeof text, "%f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

/// An attribute value a save writes: applied to the document at once, and kept to be written into the
/// file's own text where it stands.
struct AttributeEdit
{
    const tinyxml2::XMLElement* element;
    const char* attribute;
    std::string value;
};

/// Writes the attribute only when the file's value is another number: a hand-written "1.5" stays as
/// it is when the object still stands at 1.5.
void SetIfChanged(tinyxml2::XMLElement& element, const char* attribute, float value,
                  std::vector<AttributeEdit>& edits)
{
    float old = 0.0f;
    if (element.QueryFloatAttribute(attribute, &old) == tinyxml2::XML_SUCCESS &&
        std::fabs(old - value) <= 1e-5f * std::fmax(1.0f, std::fabs(value)))
        return;
    const std::string text = Format(value);
    element.SetAttribute(attribute, text.c_str());
    edits.push_back({&element, attribute, text});
}

/// The elements of the document in order, with `visit` called on each.
template <class Visit> void EachElement(const tinyxml2::XMLElement& element, Visit&& visit)
{
    visit(element);
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        EachElement(*child, visit);
}

/// Where, in the file's text, the edited attribute's value starts and ends: the element is found by its
/// line and by how many elements of its name start before it on that line. False when the text does not
/// read as the document says.
bool ValueSpan(const std::string& text, const tinyxml2::XMLElement& root, const AttributeEdit& edit, size_t& begin,
               size_t& end)
{
    const int line = edit.element->GetLineNum();
    int before = 0;
    bool found = false;
    EachElement(root,
                [&](const tinyxml2::XMLElement& e)
                {
                    if (&e == edit.element)
                        found = true;
                    else if (!found && e.GetLineNum() == line && std::string_view(e.Name()) == edit.element->Name())
                        ++before;
                });
    size_t at = 0;
    for (int l = 1; l < line && at != std::string::npos; ++l)
    {
        at = text.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    if (!found)
        return false;
    const std::string tag = std::string("<") + edit.element->Name();
    int seen = 0;
    while (at != std::string::npos && (at = text.find(tag, at)) != std::string::npos)
    {
        const char next = at + tag.size() < text.size() ? text[at + tag.size()] : '\0';
        const bool whole = next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '/' || next == '>';
        if (!whole || seen++ < before)
        {
            at += tag.size();
            continue;
        }
        const size_t close = text.find('>', at);
        const std::string key = std::string(" ") + edit.attribute + "=\"";
        const size_t attribute = text.find(key, at);
        if (close == std::string::npos || attribute == std::string::npos || attribute > close)
            return false;
        begin = attribute + key.size();
        end = text.find('"', begin);
        return end != std::string::npos && end < close;
    }
    return false;
}

/// The file's own text with the edited values put in where they stand, so that every other byte stays
/// as it was, whatever layout the file has; empty when the text cannot be patched.
std::string Patched(const std::string& text, const tinyxml2::XMLElement& root, const std::vector<AttributeEdit>& edits)
{
    struct Span
    {
        size_t begin;
        size_t end;
        const std::string* value;
    };
    std::vector<Span> spans;
    for (const AttributeEdit& edit : edits)
    {
        Span span{0, 0, &edit.value};
        if (!ValueSpan(text, root, edit, span.begin, span.end))
            return {};
        spans.push_back(span);
    }
    // From the end backwards, so that each span still stands where it was found.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin > b.begin; });
    std::string patched = text;
    for (const Span& span : spans)
        patched.replace(span.begin, span.end - span.begin, *span.value);
    return patched;
}

bool Place(tinyxml2::XMLElement& object, const Transform2D& local, std::vector<AttributeEdit>& edits)
{
    tinyxml2::XMLElement* components = object.FirstChildElement("Components");
    tinyxml2::XMLElement* transform = components ? components->FirstChildElement("Engine::TransformComp") : nullptr;
    tinyxml2::XMLElement* placement = transform ? transform->FirstChildElement("Local") : nullptr;
    tinyxml2::XMLElement* translate = placement ? placement->FirstChildElement("Translate") : nullptr;
    tinyxml2::XMLElement* rotate = placement ? placement->FirstChildElement("Rotate") : nullptr;
    if (!translate || !rotate)
        return false;
    SetIfChanged(*translate, "x", local.translateX, edits);
    SetIfChanged(*translate, "y", local.translateY, edits);
    SetIfChanged(*rotate, "value", static_cast<float>(local.rotation * RadiansToDegrees), edits);
    return true;
}

std::string Describe(const SceneFileEdits::Path& path)
{
    std::string text;
    for (const SceneFileEdits::Step& step : path)
        text += (text.empty() ? "" : "/") + step.name;
    return text;
}
} // namespace

SceneFileEdits::Path SceneFileEdits::PathOf(const GameObject& object)
{
    Path path;
    for (const GameObject* o = &object; o; o = o->owner)
    {
        if (!o->saveEnabled)
            return {};
        if (dynamic_cast<const Space*>(o))
        {
            path.insert(path.begin(), Step{o->name, 0});
            return path;
        }
        if (!o->owner)
            return {};
        int occurrence = 0;
        for (const GameObject* sibling : o->owner->children)
        {
            if (sibling == o)
                break;
            if (sibling->saveEnabled && sibling->name == o->name)
                ++occurrence;
        }
        path.insert(path.begin(), Step{o->name, occurrence});
    }
    return {};
}

SceneFileEdits::Change SceneFileEdits::Placed(const Path& path, const GameObject& object)
{
    Change change;
    change.kind = Change::Placed;
    change.path = path;
    if (const TransformComp* transform = object.GetComponent<TransformComp>())
        change.local = transform->local;
    return change;
}

SceneFileEdits::Change SceneFileEdits::Removed(const Path& path)
{
    Change change;
    change.kind = Change::Removed;
    change.path = path;
    return change;
}

SceneFileEdits::Change SceneFileEdits::Inserted(const GameObject& copy, const Path& original)
{
    Change change;
    change.kind = Change::Inserted;
    change.path = original;
    XMLSerializer writer(ISerializer::Writing);
    ISerializer* node = writer.CreateChild(copy.GetType()->name.c_str());
    // Serialize is not const: it reads the live state of the copy's components.
    const_cast<GameObject&>(copy).Serialize(*node);
    writer.CloseChild(node);
    change.element = writer.ToText();
    return change;
}

bool SceneFileEdits::Save(const std::string& path, const std::vector<Change>& changes, std::string& message)
{
    std::string before;
    if (!RegularFile::Read(path, before))
    {
        message = path + " cannot be read";
        return false;
    }
    XMLSerializer file(ISerializer::Reading);
    if (!file.LoadText(before.data(), before.size()))
    {
        message = path + ": " + file.LastError();
        return false;
    }
    tinyxml2::XMLElement* root = file.GetElement();
    tinyxml2::XMLDocument* document = root->GetDocument();
    std::vector<AttributeEdit> edits;
    bool reshaped = false;
    for (const Change& change : changes)
    {
        tinyxml2::XMLElement* element = Find(root, change.path);
        if (!element)
        {
            message = path + " holds no object " + Describe(change.path);
            return false;
        }
        switch (change.kind)
        {
        case Change::Placed:
            if (!Place(*element, change.local, edits))
            {
                message = Describe(change.path) + " has no placement in " + path;
                return false;
            }
            break;
        case Change::Removed:
            element->Parent()->DeleteChild(element);
            reshaped = true;
            break;
        case Change::Inserted:
        {
            tinyxml2::XMLDocument copy;
            if (copy.Parse(change.element.c_str()) != tinyxml2::XML_SUCCESS || !copy.RootElement() ||
                !copy.RootElement()->FirstChildElement())
            {
                message = "the copy of " + Describe(change.path) + " could not be written";
                return false;
            }
            tinyxml2::XMLNode* clone = copy.RootElement()->FirstChildElement()->DeepClone(document);
            element->Parent()->InsertAfterChild(element, clone);
            reshaped = true;
            break;
        }
        }
    }
    // Values alone are written into the file's own text; an element taken out or put in is written
    // through the serializer's printer, which lays out the whole document as the game writes scenes.
    std::string after = reshaped ? std::string() : Patched(before, *root, edits);
    if (!after.empty())
    {
        XMLSerializer check(ISerializer::Reading);
        if (!check.LoadText(after.data(), after.size()) || check.ToText() != file.ToText())
            after.clear();
    }
    if (after.empty())
        after = file.ToText();
    if (!AtomicFile::Write(path + ".bak", before) || !AtomicFile::Write(path, after))
    {
        message = path + " could not be written";
        return false;
    }
    message = "Saved " + path + " (the previous version is " + path + ".bak)";
    return true;
}

} // namespace Engine
