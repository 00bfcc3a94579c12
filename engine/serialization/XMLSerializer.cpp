/*
 * Reads and writes keyed values in an XML document through a tree of nodes, where the root owns
 * the document and each node below it points at one element. Loading parses text and sets the
 * root's element; child nodes follow on the first request, while values are looked up directly in
 * the elements. Writing appends elements to the same document, which is then printed as a whole
 * and saved. An absent key leaves the destination alone, whereas a key present without its
 * attribute reads as zero, false or empty text.
 */
#include "engine/serialization/XMLSerializer.h"

#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/ValueParser.h"

#include <cstdio>
#include <tinyxml2.h>

namespace Engine
{

namespace
{
constexpr float DegreesToRadians = 0.017453292f;
constexpr float RadiansToDegrees = 57.29578f;

// Six decimals are kept, so 0.5 becomes "0.500000" and 0.0000001 becomes "0.000000". The largest
// float takes 39 digits, a point and six decimals, 46 characters, which fits the buffer.
std::string FormatFloat(float v)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v));
    if (n >= 0 && static_cast<size_t>(n) < sizeof buffer)
        return buffer;
    // The length snprintf returns leaves out the terminator: one more byte makes room for it, and
    // the resize drops it again.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%f", static_cast<double>(v));
    big.resize(static_cast<size_t>(n));
    return big;
}

} // namespace

// Loading sets the path on the root alone, so a nested node climbs to it. It is empty for text
// loaded from memory.
const std::string& XMLSerializer::SourcePath() const
{
    const XMLSerializer* root = this;
    while (root->parentNode)
        root = root->parentNode;
    return root->sourcePath;
}

void XMLSerializer::ReportBadValue(const char* key, const char* text, const char* expected) const
{
    Console::Out() << "Invalid value \"" << text << "\" for " << key << " (expected " << expected << ")";
    if (!SourcePath().empty())
        Console::Out() << " in " << SourcePath();
    Console::Out() << ": ignored\n";
}

XMLSerializer::XMLSerializer(int32_t serializerMode, XMLSerializer* parent) : parentNode(parent)
{
    mode = serializerMode;
    // A root starts with an empty element, ready for writing without a load. A child gets its
    // element and name from the method that creates it.
    if (!parent)
    {
        document = std::make_unique<tinyxml2::XMLDocument>();
        element = document->NewElement("root");
        document->InsertEndChild(element);
        nodeName = "root";
    }
}

XMLSerializer::~XMLSerializer() = default;

bool XMLSerializer::LoadFile(const char* path)
{
    if (!path || parentNode)
        return false;
    // Child nodes point into the old document, so they go before it is replaced. Node pointers
    // handed out earlier are invalid from here on. If the load then fails, the root has no element
    // and reads find nothing.
    childNodes.clear();
    element = nullptr;
    document = std::make_unique<tinyxml2::XMLDocument>();
    sourcePath = path;
    std::string text;
    std::string problem;
    if (!RegularFile::Read(path, text, problem))
    {
        // A path that names nothing is the caller's to report; anything else is refused here, by name.
        if (problem != RegularFile::MissingText)
            Console::Out() << path << ' ' << problem << ": it is not read\n";
        lastError = problem;
        return false;
    }
    return ParseText(text.data(), text.size());
}

bool XMLSerializer::ParseText(const char* text, size_t length)
{
    lastError.clear();
    if (document->Parse(text, length) != tinyxml2::XML_SUCCESS)
    {
        lastError = "line " + std::to_string(document->ErrorLineNum()) + ": " + document->ErrorName();
        // The library's text repeats the name and the line before what it found there.
        const std::string detail = document->ErrorStr() ? document->ErrorStr() : "";
        // Keeps what follows the last ": ", so "Line number=3: XMLElement name=b" adds
        // "(XMLElement name=b)". Without a separator, or with nothing after it, no detail is
        // added.
        if (const size_t at = detail.rfind(": "); at != std::string::npos && at + 2 < detail.size())
            lastError += " (" + detail.substr(at + 2) + ")";
        return false;
    }
    // Text holding only a comment or a declaration parses without error, yet gives no element to
    // read from.
    if (!BuildTree())
    {
        lastError = "no root element";
        return false;
    }
    return true;
}

bool XMLSerializer::LoadText(const char* text, size_t length)
{
    if (!text || parentNode)
        return false;
    childNodes.clear();
    element = nullptr;
    document = std::make_unique<tinyxml2::XMLDocument>();
    sourcePath.clear();
    return ParseText(text, length);
}

bool XMLSerializer::BuildTree()
{
    element = document->FirstChildElement();
    if (!element)
        return false;
    // The root takes the name the file gives it, whatever that is; clearing the flag lets
    // ReadChildren run for the new element.
    nodeName = element->Name();
    childrenRead = false;
    return true;
}

void XMLSerializer::ReadChildren()
{
    // Nodes are made the first time a node's children are asked for: value elements, which are read
    // straight from the document, never cost a node of their own.
    if (childrenRead)
        return;
    childrenRead = true;
    if (!element)
        return;
    for (tinyxml2::XMLElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        auto child = std::make_unique<XMLSerializer>(mode, this);
        child->element = e;
        child->nodeName = e->Name();
        // The index is the node's place in childNodes, by which GetNextSibling finds the next one.
        // It stays right because nodes are only appended, never inserted or removed singly.
        child->indexInParent = childNodes.size();
        child->childrenRead = false;
        childNodes.push_back(std::move(child));
    }
}

std::string XMLSerializer::ToText() const
{
    // Printing starts at the root's document, so calling this on a nested node still gives the
    // whole text.
    const XMLSerializer* root = this;
    while (root->parentNode)
        root = root->parentNode;
    tinyxml2::XMLPrinter printer;
    root->document->Print(&printer);
    // CStrSize counts the terminator: ten characters of text report 11, and one is taken off.
    return std::string(printer.CStr(),
                       static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool XMLSerializer::SaveFile(const std::string& path) const
{
    return AtomicFile::Write(path, ToText());
}

bool XMLSerializer::HasValue(const char* key) const
{
    return FindValue(key) != nullptr;
}

// With duplicate keys the first element wins. A node without an element, or a null key, finds
// nothing.
tinyxml2::XMLElement* XMLSerializer::FindValue(const char* key) const
{
    return element && key ? element->FirstChildElement(key) : nullptr;
}

// The element must be set. Appending keeps the file in the order of the writes, and does not
// replace an earlier element of the same name.
tinyxml2::XMLElement* XMLSerializer::NewValue(const char* key)
{
    tinyxml2::XMLElement* value = element->GetDocument()->NewElement(key);
    element->InsertEndChild(value);
    return value;
}

bool XMLSerializer::ReadFloatAttribute(const tinyxml2::XMLElement* value, const char* key,
                                       const char* attribute, float& out) const
{
    const char* text = value->Attribute(attribute);
    // A missing attribute counts as success: a vector with only x="3" reads as (3, 0).
    if (!text)
    {
        out = 0.0f;
        return true;
    }
    if (!ValueParser::ParseFloat(text, out))
    {
        ReportBadValue(key, text, "a finite number");
        return false;
    }
    return true;
}

void XMLSerializer::ReadTransform(const char* key, Transform2D* value)
{
    ISerializer* node = GetChild(key);
    if (!node)
        return;
    // The locals start from the held values, so a part missing from the file is assigned back
    // unchanged.
    Vec2 translate{value->translateX, value->translateY};
    Vec2 scale{value->scaleX, value->scaleY};
    float rotate = value->rotation * RadiansToDegrees;
    node->ReadVec2("Translate", &translate);
    node->ReadVec2("Scale", &scale);
    node->ReadFloat("Rotate", &rotate);
    value->translateX = translate.x;
    value->translateY = translate.y;
    value->scaleX = scale.x;
    value->scaleY = scale.y;
    // Without a "Rotate" element the rotation is not assigned, which spares it the rounding of a
    // trip through degrees and back. The cast holds because GetChild returns nodes of this class.
    if (static_cast<XMLSerializer*>(node)->FindValue("Rotate"))
        value->rotation = rotate * DegreesToRadians;
}

void XMLSerializer::ReadColor(const char* key, Color* value)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    // Components gather in a local, so one bad attribute leaves the whole colour as it was. The
    // chain stops at the first failure, so only that one is reported.
    Color c;
    if (ReadFloatAttribute(e, key, "r", c.r) && ReadFloatAttribute(e, key, "g", c.g) &&
        ReadFloatAttribute(e, key, "b", c.b) && ReadFloatAttribute(e, key, "a", c.a))
        *value = c;
}

void XMLSerializer::ReadVec2(const char* key, Vec2* value)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    Vec2 v;
    if (ReadFloatAttribute(e, key, "x", v.x) && ReadFloatAttribute(e, key, "y", v.y))
        *value = v;
}

void XMLSerializer::ReadString(const char* key, std::string* value)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    const char* text = e->Attribute("value");
    *value = text ? text : "";
}

void XMLSerializer::ReadBool(const char* key, bool* value)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    // The match is exact: "True" or "1" is reported, and the held value stays.
    const char* text = e->Attribute("value");
    if (!text)
        *value = false;
    else if (std::string_view(text) == "true" || std::string_view(text) == "false")
        *value = std::string_view(text) == "true";
    else
        ReportBadValue(key, text, "true or false");
}

void XMLSerializer::ReadFloat(const char* key, float* value)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    float v = 0.0f;
    if (ReadFloatAttribute(e, key, "value", v))
        *value = v;
}

// Shared by both integer types: the parser decides which texts are accepted, and the expected
// wording goes into the report.
template <class T>
void XMLSerializer::ReadWholeNumber(const char* key, T* value, bool (*parse)(const char*, T&),
                                    const char* expected)
{
    const tinyxml2::XMLElement* e = FindValue(key);
    if (!e)
        return;
    const char* text = e->Attribute("value");
    if (!text)
        *value = 0;
    else if (!parse(text, *value))
        ReportBadValue(key, text, expected);
}

void XMLSerializer::ReadUnsigned(const char* key, uint32_t* value)
{
    ReadWholeNumber(key, value, &ValueParser::ParseUnsigned, "an unsigned whole number");
}

void XMLSerializer::ReadInt(const char* key, int32_t* value)
{
    ReadWholeNumber(key, value, &ValueParser::ParseInt, "a whole number");
}

void XMLSerializer::WriteTransform(const char* key, const Transform2D* value)
{
    // The transform becomes a child element with three values of its own, the layout ReadTransform
    // looks for.
    ISerializer* node = CreateChild(key);
    const Vec2 translate{value->translateX, value->translateY};
    const Vec2 scale{value->scaleX, value->scaleY};
    const float rotate = value->rotation * RadiansToDegrees;
    node->WriteVec2("Translate", &translate);
    node->WriteVec2("Scale", &scale);
    node->WriteFloat("Rotate", &rotate);
    CloseChild(node);
}

void XMLSerializer::WriteColor(const char* key, const Color* value)
{
    tinyxml2::XMLElement* e = NewValue(key);
    e->SetAttribute("r", FormatFloat(value->r).c_str());
    e->SetAttribute("g", FormatFloat(value->g).c_str());
    e->SetAttribute("b", FormatFloat(value->b).c_str());
    e->SetAttribute("a", FormatFloat(value->a).c_str());
}

void XMLSerializer::WriteVec2(const char* key, const Vec2* value)
{
    tinyxml2::XMLElement* e = NewValue(key);
    e->SetAttribute("x", FormatFloat(value->x).c_str());
    e->SetAttribute("y", FormatFloat(value->y).c_str());
}

void XMLSerializer::WriteString(const char* key, const std::string* value)
{
    NewValue(key)->SetAttribute("value", value->c_str());
}

void XMLSerializer::WriteBool(const char* key, const bool* value)
{
    NewValue(key)->SetAttribute("value", *value ? "true" : "false");
}

void XMLSerializer::WriteFloat(const char* key, const float* value)
{
    NewValue(key)->SetAttribute("value", FormatFloat(*value).c_str());
}

void XMLSerializer::WriteUnsigned(const char* key, const uint32_t* value)
{
    NewValue(key)->SetAttribute("value", std::to_string(*value).c_str());
}

void XMLSerializer::WriteInt(const char* key, const int32_t* value)
{
    NewValue(key)->SetAttribute("value", std::to_string(*value).c_str());
}

ISerializer* XMLSerializer::CreateChild(const char* key)
{
    // Elements already present get their nodes first. Otherwise a later ReadChildren would make a
    // second node for the element appended below.
    ReadChildren();
    auto child = std::make_unique<XMLSerializer>(Writing, this);
    child->nodeName = key;
    child->element = NewValue(key);
    child->indexInParent = childNodes.size();
    childNodes.push_back(std::move(child));
    // The vector holds owning pointers, so the node returned stays at its address when more
    // children are added.
    return childNodes.back().get();
}

ISerializer* XMLSerializer::GetChild(const char* key)
{
    ReadChildren();
    if (childNodes.empty())
        return nullptr;
    if (!key)
        return childNodes.front().get();
    // Returns the first match only; later nodes of the same name are reached through
    // GetNextSibling, which does not filter by name.
    for (auto& c : childNodes)
        if (c->nodeName == key)
            return c.get();
    return nullptr;
}

ISerializer* XMLSerializer::GetNextSibling()
{
    // The root has no siblings, and the last child ends the walk: of three children, index 2 gives
    // 3 >= 3 and so null.
    if (!parentNode || indexInParent + 1 >= parentNode->childNodes.size())
        return nullptr;
    return parentNode->childNodes[indexInParent + 1].get();
}

} // namespace Engine
