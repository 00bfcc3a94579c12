#pragma once
#include <string>
#include <string_view>

namespace Engine
{

class XMLSerializer;

/// The game's record of the player's progress. The engine stores it without knowing what it holds:
/// in the settings file, at two places among the engine's own values, and as the text of a recording
/// header's "progress" line.
class IProgressRecord
{
  public:
    /// Where the game's values stand in the settings file: after the window's values ("Fullscreen"),
    /// and at the end of the file.
    enum class Place
    {
        AfterWindow,
        AtEnd,
    };

    virtual ~IProgressRecord() = default;
    /// Applies the values at `place` of a settings file that was read; `path` names the file in the
    /// lines about values that cannot be used.
    virtual void ReadSettings(XMLSerializer& reader, const std::string& path, Place place) = 0;
    virtual void WriteSettings(XMLSerializer& writer, Place place) const = 0;
    /// The record as one line of text (no line feed) for a recording's header.
    virtual std::string ReplayText() const = 0;
    /// Takes the record from a recording header's text; false, with nothing changed, when the text is
    /// not a record of this game.
    virtual bool ReadReplayText(std::string_view text) = 0;
};

} // namespace Engine
