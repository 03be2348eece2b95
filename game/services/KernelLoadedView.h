#pragma once
// The base of views that act once the services are ready: OnKernelLoaded runs once, at start when the kernel
// is ready already, else on the first frame it is. A kernel that timed out never is, so such a view waits for
// the next run. Subclasses that override Start call KernelLoadedView::Start first.
#include "engine/core/Component.h"

namespace game {

class KernelLoadedView : public eng::Component {
 protected:
  void Start() override;
  virtual void OnKernelLoaded() {}
};

}  // namespace game
