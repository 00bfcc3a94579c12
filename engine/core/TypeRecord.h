#pragma once
#include <string>

namespace Engine
{

/// One static record per class: its namespace-qualified name ("Engine::TransformComp") and the record
/// of its base. Type identity is the record's address. Every record enters the type registry by name.
class TypeRecord
{
  public:
    TypeRecord(const char* name, const TypeRecord* base);
    TypeRecord(const TypeRecord&) = delete;
    TypeRecord& operator=(const TypeRecord&) = delete;

    /// True when `other` is reached by following the base chain from this record (this one included).
    bool DerivesFrom(const TypeRecord* other) const;

    const std::string name;
    const TypeRecord* const base;
};

} // namespace Engine

/// Declares a class's type record and its GetType override. `Class` is the qualified class name
/// (its text becomes the record name) and `Base` the class whose record is the base.
#define ENGINE_TYPE(Class, Base)                                                                             \
  public:                                                                                                    \
    inline static const ::Engine::TypeRecord typeRecord{#Class, &Base::typeRecord};                          \
    const ::Engine::TypeRecord* GetType() const override                                                     \
    {                                                                                                        \
        return &typeRecord;                                                                                  \
    }                                                                                                        \
                                                                                                             \
  private:

/// The same for a class whose record has no base.
#define ENGINE_ROOT_TYPE(Class)                                                                              \
  public:                                                                                                    \
    inline static const ::Engine::TypeRecord typeRecord{#Class, nullptr};                                    \
    const ::Engine::TypeRecord* GetType() const override                                                     \
    {                                                                                                        \
        return &typeRecord;                                                                                  \
    }                                                                                                        \
                                                                                                             \
  private:
