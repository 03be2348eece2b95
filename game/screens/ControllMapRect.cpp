/*
 * Prepares a paged map once and then keeps its content within vertical bounds. Awake finds the
 * view and content, names the level objects, places the pages and moves the content to the
 * starting page; Update then works on the content reference that Awake stored, and does nothing
 * without one.
 */
#include "game/screens/ControllMapRect.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/Settings.h"

namespace game {

void ControllMapRect::Awake() {
  eng::ScrollRect* view = gameObject().GetComponent<eng::ScrollRect>();
  _scrollRectComponent = view;
  _scrollRectRect = gameObject().GetComponent<eng::RectTransform>();
  eng::RectTransform* content = view ? view->content.Get() : nullptr;
  _container = content;
  if (!view || !content || !_scrollRectRect) {
    eng::Log::Warning("ControllMapRect", "needs a scroll view with a content on its object");
    return;
  }
  const auto& pages = content->transform().Children();
  _pageCount = static_cast<std::int32_t>(pages.size());
  for (std::size_t j = 0; j < pages.size(); ++j) {
    const auto& kids = pages[j]->transform().Children();
    for (std::size_t i = 0; i < kids.size() && i < static_cast<std::size_t>(LEVELS_PER_PAGE); ++i)
      kids[i]->SetName(std::to_string(static_cast<std::int32_t>(j) * LEVELS_PER_PAGE + static_cast<std::int32_t>(i) + 1));
  }
  // Both directions on, or both off, names no single axis, so the layout falls back to vertical.
  if (view->horizontal == view->vertical) {
    eng::Log::Warning("ControllMapRect", "Confusing setting of horizontal/vertical direction. Default set to vertical.");
    _horizontal = false;
  } else {
    _horizontal = view->horizontal;
  }
  // Integer division gives a page index from 0: a stored value of 45 gives page 2.
  startingPage = Settings::GetLevel() / LEVELS_PER_PAGE;

  const eng::Rect own = _scrollRectRect.Get()->Rect();
  const std::int32_t s = static_cast<std::int32_t>(_horizontal ? own.width : own.height);
  _fastSwipeThresholdMaxLimit = s;
  content->sizeDelta = _horizontal ? eng::Vec2{static_cast<float>(_pageCount * s), 0} : eng::Vec2{0, static_cast<float>(_pageCount * s)};
  _pagePositions.clear();
  for (std::int32_t i = 0; i < _pageCount; ++i) {
    // Centres the row of pages on the content's middle. With s = 1000 and three pages the offsets
    // are -1000, 0 and 1000; the content must move by the opposite amount to bring a page into
    // view, hence the negated copy in _pagePositions.
    const float at = static_cast<float>(s / 2 - _pageCount * s / 2 + i * s);
    const eng::Vec2 anchor = _horizontal ? eng::Vec2{at, 0} : eng::Vec2{0, at};
    if (auto* rt = pages[static_cast<std::size_t>(i)]->GetComponent<eng::RectTransform>()) rt->anchoredPosition = anchor;
    _pagePositions.push_back({-anchor.x, -anchor.y});
  }
  for (std::int32_t j = startingPage - 1; j <= startingPage + 1; ++j) {
    if (j >= 0 && j < _pageCount) pages[static_cast<std::size_t>(j)]->SetActive(true);
  }
  if (_pageCount > 0) {
    // A level beyond the last page opens the last one: index 7 of three pages becomes 2. The count
    // check matters because clamp needs a lower bound no greater than its upper one.
    _currentPage = std::clamp(startingPage, 0, _pageCount - 1);
    content->anchoredPosition = _pagePositions[static_cast<std::size_t>(_currentPage)];
  }
}

void ControllMapRect::Update() {
  eng::RectTransform* content = _container.Get();
  if (!content) return;
  const float y = content->anchoredPosition.y;
  if (y <= CONTENT_LIMIT && y >= -CONTENT_LIMIT) return;
  // Movement is stopped before the content is put back, so leftover scroll speed does not push it
  // out again. A y of 3400 returns to 3300.
  _scrollRectComponent.Call([](eng::ScrollRect& v) { v.StopMovement(); });
  content->anchoredPosition = {0, y > CONTENT_LIMIT ? CONTENT_LIMIT : -CONTENT_LIMIT};
}

}  // namespace game
