#pragma once
// A shake of a UI rectangle's anchored position (the transform shakes of the tween library move the object's
// transform, which a canvas rectangle does not draw from). Main thread only.

namespace eng {
class RectTransform;
}

namespace game {

// Shakes `rt` around its anchored position for `seconds` and puts it back exactly there at the end:
// `vibrato` direction changes per second, each straying at most `randomness` degrees from the opposite of
// the previous direction, the amplitude `strength` canvas units falling to 0 (fading out, no snapping). The
// shake ends silently with the rectangle's object.
void ShakeAnchored(eng::RectTransform* rt, float seconds, float strength, int vibrato, float randomness);

}  // namespace game
