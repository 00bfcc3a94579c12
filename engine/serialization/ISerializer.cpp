/*
 * Builds list reading and writing out of the single-value calls. Each public method supplies a
 * lambda naming the value call for its element type, while ReadList and WriteList open the child
 * node, handle the size and loop over the entries. Both sides must form the same entry names,
 * since an entry is found again only by its name.
 */
#include "engine/serialization/ISerializer.h"

#include "engine/core/Console.h"
#include "engine/serialization/XMLSerializer.h"

namespace Engine
{

// Compares the address of the type record, so it matches that one type and not a derived type with
// a record of its own.
bool ISerializer::IsXML() const
{
    return GetType() == &XMLSerializer::typeRecord;
}

// Only an XML node carries a size. For another kind of node the list's present length decides how
// many entries are read, so the caller must size it beforehand.
template <class T, class Read> void ISerializer::ReadList(const char* key, std::vector<T>* list, Read read)
{
    ISerializer* node = GetChild(key);
    if (!node)
        return;
    if (node->IsXML())
    {
        // Starting from the present size means that a missing or invalid "Size" leaves the length
        // unchanged.
        uint32_t size = static_cast<uint32_t>(list->size());
        node->ReadUnsigned("Size", &size);
        // Tested before the resize, so a refused list keeps its old content. 1048576 entries are
        // accepted, 1048577 are not.
        if (size > MaxListSize)
        {
            Console::Out() << "List " << key << " declares " << size << " entries (more than " << MaxListSize
                           << "): ignored\n";
            return;
        }
        // Entries that survive the resize keep their old value when their "Value_<i>" is absent. A
        // list of 2 with "Size" 3 gains one value-initialised entry at index 2.
        list->resize(size);
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        const std::string entry = "Value_" + std::to_string(i);
        read(node, entry.c_str(), &(*list)[i]);
    }
}

// Entries are numbered from zero: the unsigned list {4, 7} becomes "Size" 2, "Value_0" 4 and
// "Value_1" 7.
template <class T, class Write>
void ISerializer::WriteList(const char* key, const std::vector<T>& list, Write write)
{
    ISerializer* node = CreateChild(key);
    if (node->IsXML())
    {
        const uint32_t size = static_cast<uint32_t>(list.size());
        node->WriteUnsigned("Size", &size);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string entry = "Value_" + std::to_string(i);
        write(node, entry.c_str(), &list[i]);
    }
    CloseChild(node);
}

void ISerializer::ReadStringList(const char* key, std::vector<std::string>* list)
{
    ReadList(key, list, [](ISerializer* s, const char* k, std::string* v) { s->ReadString(k, v); });
}

void ISerializer::WriteStringList(const char* key, const std::vector<std::string>& list)
{
    WriteList(key, list, [](ISerializer* s, const char* k, const std::string* v) { s->WriteString(k, v); });
}

void ISerializer::ReadVec2List(const char* key, std::vector<Vec2>* list)
{
    ReadList(key, list, [](ISerializer* s, const char* k, Vec2* v) { s->ReadVec2(k, v); });
}

void ISerializer::WriteVec2List(const char* key, const std::vector<Vec2>& list)
{
    WriteList(key, list, [](ISerializer* s, const char* k, const Vec2* v) { s->WriteVec2(k, v); });
}

void ISerializer::ReadFloatList(const char* key, std::vector<float>* list)
{
    ReadList(key, list, [](ISerializer* s, const char* k, float* v) { s->ReadFloat(k, v); });
}

void ISerializer::WriteFloatList(const char* key, const std::vector<float>& list)
{
    WriteList(key, list, [](ISerializer* s, const char* k, const float* v) { s->WriteFloat(k, v); });
}

void ISerializer::ReadUnsignedList(const char* key, std::vector<uint32_t>* list)
{
    ReadList(key, list, [](ISerializer* s, const char* k, uint32_t* v) { s->ReadUnsigned(k, v); });
}

void ISerializer::WriteUnsignedList(const char* key, const std::vector<uint32_t>& list)
{
    WriteList(key, list, [](ISerializer* s, const char* k, const uint32_t* v) { s->WriteUnsigned(k, v); });
}

} // namespace Engine
