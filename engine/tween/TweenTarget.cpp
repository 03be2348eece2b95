/*
 * Reads the id from the given pointer once, at construction; null yields an unset target without
 * the component mark.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

TweenTarget::TweenTarget(GameObject* object) : id_(object ? object->Id() : ObjectId{}) {}

TweenTarget::TweenTarget(Component* component)
    : id_(component ? component->Id() : ObjectId{}), component_(component != nullptr) {}

}  // namespace eng
