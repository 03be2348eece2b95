/*
 * Passes a component's calls on to its owner object, World and Routines. The only decision made
 * here is when a change of the enabled flag also counts as an activation or deactivation.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Unattached or on an inactive object, only the flag changes and World is not told.
  if (!owner_ || !owner_->ActiveInHierarchy()) return;
  if (enabled)
    World::ComponentActivated(this);
  else
    World::ComponentDeactivated(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }

void Component::StopAllRoutines() { Routines::StopAllOfHost(this); }

}  // namespace eng
