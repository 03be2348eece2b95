#pragma once
// Templates of the level features: the tutorial's world finger ("Tutorials/Finger", a skeleton from
// "Tutorials/finger"), the clock of the timed mode ("Objectives/Clock") and the boss of the boss mode
// ("Objectives/Boss"), with their designer values from "Data/objectives". Main thread only.
#include <memory>

namespace eng {
struct SkeletonData;
}

namespace game {

struct FeatureTemplates {
  static constexpr const char* FINGER_SKELETON = "Tutorials/finger";
  static constexpr const char* OBJECTIVES = "Data/objectives";
  // The world finger's order on the "UI" layer: above the tutorial cover's canvas (COVER_ORDER), below popups.
  static constexpr int FINGER_ORDER = 95;
  static constexpr int COVER_ORDER = 90;
  // False (logged) when a data file is missing or damaged; the templates that need it are then absent.
  static bool Register();
  // The finger's skeleton, shared by the world finger and the popup's hint finger; null when unreadable.
  static std::shared_ptr<const eng::SkeletonData> FingerSkeleton();
};

}  // namespace game
