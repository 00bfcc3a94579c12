#pragma once
#include "game/frontend/IButton.h"

#include <string>
#include <vector>

namespace Game
{

/// Opens a sub-menu from the object file "Path" into the menu space (a new menu level above the
/// disabled earlier buttons), or, as a destroyer, closes the sub-menu opened by the ExtenderButton of
/// the object named "CreatorName". `created` lists the sub-menu's objects (owned by their space);
/// deleted ones leave the list, and the rest of the sub-menu goes with them.
class ExtenderButton : public IButton
{
    ENGINE_TYPE(Game::ExtenderButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Shutdown() override;
    void Update() override;

    /// Creates the sub-menu; false when the file gave no objects.
    bool Open();
    /// The destroyer's action: closes the creator's sub-menu. May delete this button's own object:
    /// nothing of this button may be used after it returns true.
    bool CloseCreators();
    /// The opener this destroyer closes, looked up by name (siblings first, then every space).
    ExtenderButton* Creator() const;

    std::string path;
    bool destroyer = false;
    std::string creatorName;
    std::vector<Engine::GameObject*> created;
    bool opened = false;

  protected:
    void ForgetDeleted(const Engine::IBase* object) override;
    bool IsOpener() const { return !destroyer && !path.empty(); }
};

} // namespace Game
