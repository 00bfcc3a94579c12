#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/IBase.h"
#include "engine/core/Transform2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct b2FixtureDef;
class b2Fixture;
class b2Body;
class b2PolygonShape;

namespace Engine
{

class Mesh;
class Viewport;
class ProgramShader;
class Shader;
class Texture;

/// The interface through which every serializable object reads and writes itself: typed values by
/// key, and child nodes for nested objects. Reads leave the destination unchanged when the key is
/// absent. The base accepts every value and stores nothing; XMLSerializer is the implementation.
/// Nodes returned by CreateChild, GetChild and GetNextSibling belong to their parent node.
class ISerializer : public IBase
{
    ENGINE_TYPE(Engine::ISerializer, IBase)
  public:
    enum Mode : int32_t
    {
        Reading = 0,
        Writing = 1,
    };

    virtual void ReadFixtureDef(const char*, b2FixtureDef*) {}
    virtual void ReadPolygon(const char*, b2PolygonShape*, bool* /*isSensor*/) {}
    virtual void ReadBodyDef(const char*, b2Body**) {}
    virtual void ReadMesh(const char*, std::shared_ptr<Mesh>*) {}
    virtual void ReadViewport(const char*, std::weak_ptr<Viewport>*) {}
    virtual void ReadProgramShader(const char*, std::weak_ptr<ProgramShader>*) {}
    virtual void ReadShader(const char*, std::weak_ptr<Shader>*) {}
    virtual void ReadTexture(const char*, std::weak_ptr<Texture>*) {}
    virtual void ReadTransform(const char*, Transform2D*) {}
    virtual void ReadColor(const char*, Color*) {}
    virtual void ReadVec2(const char*, Vec2*) {}
    virtual void ReadString(const char*, std::string*) {}
    virtual void ReadBool(const char*, bool*) {}
    virtual void ReadFloat(const char*, float*) {}
    virtual void ReadUnsigned(const char*, uint32_t*) {}
    virtual void ReadInt(const char*, int32_t*) {}

    virtual void WriteFixtureDef(const char*, const b2FixtureDef*) {}
    virtual void WritePolygon(const char*, const b2Fixture*) {}
    virtual void WriteBodyDef(const char*, const b2Body*) {}
    virtual void WriteMesh(const char*, const std::shared_ptr<Mesh>*) {}
    virtual void WriteViewport(const char*, const std::weak_ptr<Viewport>*) {}
    virtual void WriteProgramShader(const char*, const std::weak_ptr<ProgramShader>*) {}
    virtual void WriteShader(const char*, const std::weak_ptr<Shader>*) {}
    virtual void WriteTexture(const char*, const std::weak_ptr<Texture>*) {}
    virtual void WriteTransform(const char*, const Transform2D*) {}
    virtual void WriteColor(const char*, const Color*) {}
    virtual void WriteVec2(const char*, const Vec2*) {}
    virtual void WriteString(const char*, const std::string*) {}
    virtual void WriteBool(const char*, const bool*) {}
    virtual void WriteFloat(const char*, const float*) {}
    virtual void WriteUnsigned(const char*, const uint32_t*) {}
    virtual void WriteInt(const char*, const int32_t*) {}

    virtual ISerializer* CreateChild(const char* key) = 0;
    virtual void CloseChild(ISerializer* node) = 0;
    /// The first child node named `key`, or the first child node at all when key is null.
    virtual ISerializer* GetChild(const char* key) = 0;
    virtual ISerializer* GetNextSibling() = 0;
    virtual ISerializer* GetParent() = 0;

    int32_t GetMode() const { return mode; }
    void SetMode(int32_t value) { mode = value; }
    std::string GetName() const { return nodeName; }
    void SetName(const std::string& value) { nodeName = value; }
    bool IsXML() const;

    /// Lists of strings or vectors, as "Size" and "Value_<i>" entries inside a child node `key`.
    void ReadStringList(const char* key, std::vector<std::string>* list);
    void WriteStringList(const char* key, const std::vector<std::string>& list);
    void ReadVec2List(const char* key, std::vector<Vec2>* list);
    void WriteVec2List(const char* key, const std::vector<Vec2>& list);
    void ReadFloatList(const char* key, std::vector<float>* list);
    void WriteFloatList(const char* key, const std::vector<float>& list);
    void ReadUnsignedList(const char* key, std::vector<uint32_t>* list);
    void WriteUnsignedList(const char* key, const std::vector<uint32_t>& list);

    /// Longest list a file may declare; larger sizes are refused so a bad "Size" cannot exhaust memory.
    static constexpr uint32_t MaxListSize = 1u << 20;

    std::string nodeName;
    int32_t mode = Reading;

  private:
    template <class T, class Read> void ReadList(const char* key, std::vector<T>* list, Read read);
    template <class T, class Write> void WriteList(const char* key, const std::vector<T>& list, Write write);
};

} // namespace Engine
