#pragma once
// A running loading indicator: the dots of `dotList` show one at a time, in list order, each for `stepTime`
// seconds, and the run starts over every n x stepTime seconds. One run per enabling: disabling stops it, so
// showing the indicator again never starts a second run over the first. Seconds of scaled game time. Main
// thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class LeanDotLoading : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> dotList;
  float stepTime = 1;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Dot i on at stepTime x i, off at stepTime x (i + 1), and again from stepTime x n (n read anew).
  void ScheduleDot(size_t i);
};

}  // namespace game
