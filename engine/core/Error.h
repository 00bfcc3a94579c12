#pragma once
#include <stdexcept>
#include <string>

namespace Engine
{

/// What the engine and the game throw on purpose: what() is the text shown or printed, as it stands.
/// Catchers that only report take `const Error&`; the subclasses let one tell the cases apart.
class Error : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

/// A type name the factory has no creator for ("Object Creator not found!").
class MissingCreator : public Error
{
  public:
    using Error::Error;
};

/// A set or scene file that could not be read ("Failed to read XML!").
class UnreadableFile : public Error
{
  public:
    using Error::Error;
};

/// An object that could not be given the components it needs; the builder drops the half-made object.
class IncompleteObject : public Error
{
  public:
    using Error::Error;
};

/// A system asked for before the application (or a test's set of systems) created it, or after it went.
class MissingSystem : public Error
{
  public:
    using Error::Error;
};

} // namespace Engine
