/*
 * Calls the OnKernelLoaded hook straight from Start when the kernel is ready, and otherwise from a
 * routine that waits for it.
 */
#include "game/services/KernelLoadedView.h"

#include "engine/core/Routine.h"
#include "game/services/Kernel.h"

namespace game {
namespace {

eng::Routine WaitForKernel(eng::Ref<KernelLoadedView> view, std::function<void()> loaded) {
  co_await eng::WaitUntil([] { return Kernel::IsReady(); });
  // The view may be destroyed during the wait, and the callback holds a raw this, so the reference
  // must still resolve.
  if (view.Get()) loaded();
}

}  // namespace

void KernelLoadedView::Start() {
  if (Kernel::IsReady()) {
    OnKernelLoaded();
    return;
  }
  StartRoutine(WaitForKernel(eng::Ref<KernelLoadedView>(this), [this] { OnKernelLoaded(); }));
}

}  // namespace game
