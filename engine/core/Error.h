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

/// A fault of the program rather than of its input: a system made twice, or asked for when it is not
/// there. Not an Error, so that the catchers that only report what a file or a component got wrong
/// never hide it.
class SystemFault : public std::logic_error
{
  public:
    using std::logic_error::logic_error;
};

/// A system asked for before the application (or a test's set of systems) made it, or after it went.
class MissingSystem : public SystemFault
{
  public:
    using SystemFault::SystemFault;
};

} // namespace Engine
