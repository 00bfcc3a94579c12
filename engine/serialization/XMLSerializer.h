#pragma once
#include "engine/serialization/ISerializer.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Engine
{

/// ISerializer over an XML document: one node per element, each value a child element named by its
/// key carrying its data in attributes ("value", or "x"/"y", or "r"/"g"/"b"/"a"). Only the root node
/// owns the document; a reading root is filled by LoadFile, a writing root starts with "root".
class XMLSerializer : public ISerializer
{
    ENGINE_TYPE(Engine::XMLSerializer, ISerializer)
  public:
    explicit XMLSerializer(int32_t mode, XMLSerializer* parent = nullptr);
    ~XMLSerializer() override;

    /// Parses the file and builds the node tree; false on a missing file, a parse error, a path that
    /// is not a regular file (refused with a console line, never waited on), or when called on a child
    /// node. A second call replaces the first tree.
    bool LoadFile(const char* path);
    /// Parses XML text held in memory, as LoadFile does with a file.
    bool LoadText(const char* text, size_t length);
    /// Why the last LoadFile or LoadText failed ("line 12: XML_ERROR_MISMATCHED_ELEMENT (...)"), or
    /// empty after one that succeeded.
    const std::string& LastError() const { return lastError; }
    /// Writes the document as XML text, replacing the file atomically; false when writing failed.
    bool SaveFile(const std::string& path) const;
    std::string ToText() const;
    /// True when this node's element has a value (or child) element named by the key.
    bool HasValue(const char* key) const;
    /// The file this node's document was read from; empty for text or a document being written.
    const std::string& SourcePath() const;

    /// Resource references by name (XMLSerializerResources.cpp): the cache, a load, then the default.
    void ReadMesh(const char* key, std::shared_ptr<Mesh>* value) override;
    void ReadViewport(const char* key, std::weak_ptr<Viewport>* value) override;
    void ReadProgramShader(const char* key, std::weak_ptr<ProgramShader>* value) override;
    void ReadShader(const char* key, std::weak_ptr<Shader>* value) override;
    void ReadTexture(const char* key, std::weak_ptr<Texture>* value) override;
    void WriteMesh(const char* key, const std::shared_ptr<Mesh>* value) override;
    void WriteViewport(const char* key, const std::weak_ptr<Viewport>* value) override;
    void WriteProgramShader(const char* key, const std::weak_ptr<ProgramShader>* value) override;
    void WriteShader(const char* key, const std::weak_ptr<Shader>* value) override;
    void WriteTexture(const char* key, const std::weak_ptr<Texture>* value) override;

    /// Physics records (XMLSerializerPhysics.cpp). A fixture record is an empty element named by the
    /// key followed by "Density", "Friction", "isSensor" and "Restitution" in this node; a polygon is a
    /// node holding "IsSensor", "Vtx_count" and "Vtx_<i>"; a body is "Type", "Fixed_rot", "Angle"
    /// (radians) and "Gravity_scale" in this node. Values Box2D cannot take are refused with a message.
    void ReadFixtureDef(const char* key, b2FixtureDef* value) override;
    void ReadPolygon(const char* key, b2PolygonShape* value, bool* isSensor) override;
    void ReadBodyDef(const char* key, b2Body** value) override;
    void WriteFixtureDef(const char* key, const b2FixtureDef* value) override;
    void WritePolygon(const char* key, const b2Fixture* value) override;
    void WriteBodyDef(const char* key, const b2Body* value) override;

    void ReadTransform(const char* key, Transform2D* value) override;
    void ReadColor(const char* key, Color* value) override;
    void ReadVec2(const char* key, Vec2* value) override;
    void ReadString(const char* key, std::string* value) override;
    void ReadBool(const char* key, bool* value) override;
    void ReadFloat(const char* key, float* value) override;
    void ReadUnsigned(const char* key, uint32_t* value) override;
    void ReadInt(const char* key, int32_t* value) override;

    void WriteTransform(const char* key, const Transform2D* value) override;
    void WriteColor(const char* key, const Color* value) override;
    void WriteVec2(const char* key, const Vec2* value) override;
    void WriteString(const char* key, const std::string* value) override;
    void WriteBool(const char* key, const bool* value) override;
    void WriteFloat(const char* key, const float* value) override;
    void WriteUnsigned(const char* key, const uint32_t* value) override;
    void WriteInt(const char* key, const int32_t* value) override;

    ISerializer* CreateChild(const char* key) override;
    void CloseChild(ISerializer*) override {}
    ISerializer* GetChild(const char* key) override;
    ISerializer* GetNextSibling() override;
    ISerializer* GetParent() override { return parentNode; }

    tinyxml2::XMLElement* GetElement() const { return element; }
    size_t ChildCount()
    {
        ReadChildren();
        return childNodes.size();
    }

    std::string defaultPath;

  private:
    bool BuildTree();
    bool ParseText(const char* text, size_t length);
    void ReadChildren();
    tinyxml2::XMLElement* FindValue(const char* key) const;
    tinyxml2::XMLElement* NewValue(const char* key);
    /// A present key names a resource by path, resolved as every resource reference is (defined
    /// beside the resource references).
    template <class Resource, template <class> class Pointer> void ReadReference(const char* key, Pointer<Resource>& value);
    /// The console line for a value that cannot be read (it is ignored), naming the file.
    void ReportBadValue(const char* key, const char* text, const char* expected) const;
    template <class T>
    void ReadWholeNumber(const char* key, T* value, bool (*parse)(const char*, T&), const char* expected);
    /// Reads a float attribute, reporting a value that is not a finite number; a missing attribute is 0.
    bool ReadFloatAttribute(const tinyxml2::XMLElement* value, const char* key, const char* attribute,
                            float& out) const;

    std::unique_ptr<tinyxml2::XMLDocument> document;
    std::string sourcePath;
    tinyxml2::XMLElement* element = nullptr;
    XMLSerializer* parentNode = nullptr;
    std::vector<std::unique_ptr<XMLSerializer>> childNodes;
    std::string lastError;
    size_t indexInParent = 0;
    bool childrenRead = true;
};

} // namespace Engine
