#pragma once
// The game's one door to the translations: texts and sprites by key in the current language, through the
// shared localisation table. Persistent: the first manager (made by the boot scene) survives scene loads and
// registers as `Instance`; a later copy destroys its own object when created. The static lookups work before
// any manager exists too (they read the same table). Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace eng {
class Localization;
}

namespace game {

class LocalizationManager : public eng::Component {
 public:
  static inline LocalizationManager* Instance = nullptr;

  // The table this manager speaks for (the shared one unless a scene gives another).
  eng::Localization* localization = nullptr;

  // Makes the manager's object unless one lives; returns the live manager.
  static LocalizationManager* CreateIfMissing();

  // The translation of `key` for the current language (the key itself when the table lacks it).
  static std::string GetLocalizeString(std::string_view key);
  // The translated sprite of `key`, or none when the table names no sprite for it.
  static std::optional<eng::Sprite> GetLocalizeSprite(std::string_view key);
  static void SetCurrentLanguage(std::string_view language);
  // With `flag` false, sets the language from the system's setting; with `flag` true nothing changes.
  static void Init(bool flag);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static eng::Localization& Table();
  bool duplicate_ = false;
};

}  // namespace game
