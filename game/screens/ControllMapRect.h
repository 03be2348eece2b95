#pragma once
// A paged scroll view of map pages: when created it numbers the first 20 children of every page in order
// across pages, lays the pages out one view-size apart along the scroll axis, switches on the page of the
// stored level (20 levels a page) and its neighbours, and moves the content to that page. Every frame it keeps
// the content within 3300 canvas units of the centre. Canvas units. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace game {

class ControllMapRect : public eng::Component {
 public:
  static constexpr std::int32_t LEVELS_PER_PAGE = 20;
  static constexpr float CONTENT_LIMIT = 3300;

  std::int32_t startingPage = 0;
  std::int32_t _fastSwipeThresholdMaxLimit = 0;
  eng::Ref<eng::ScrollRect> _scrollRectComponent;
  eng::Ref<eng::RectTransform> _scrollRectRect;
  eng::Ref<eng::RectTransform> _container;
  bool _horizontal = false;
  std::int32_t _pageCount = 0;
  std::int32_t _currentPage = 0;
  std::vector<eng::Vec2> _pagePositions;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
