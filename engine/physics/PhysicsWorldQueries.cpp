// Point and ray queries of PhysicsWorld. Disabled bodies have no broad-phase proxies and disabled shapes no
// fixtures, so Box2D never reports them; layer masks and triggers are filtered here.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

namespace {
// Answers which shape lies under a point and which shape a ray meets first. Each query turns away
// unusable input, hands Box2D a small callback object that filters fixtures and remembers the best
// one, then uses the remembered ShapeKey to find the body slot that fills the result. Ties are
// settled by the key, so the answer does not depend on the order in which Box2D reports fixtures.
constexpr std::string_view MODULE = "physics";
// Half-size of the box around a queried point; only fixtures that truly contain the point count.
constexpr float POINT_QUERY_HALF = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

std::optional<PointHit> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, bool hitTriggers) const {
  if (!Finite(point)) {
    Log::Warning(MODULE, "PhysicsWorld::OverlapPoint: non-finite point");
    return std::nullopt;
  }
  class Query : public b2QueryCallback {
   public:
    Query(const Impl& impl, b2Vec2 p, uint32_t mask, bool triggers) : impl_(impl), p_(p), mask_(mask), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
      // Returning true keeps the query going, so a fixture passed over here does not hide another
      // one under the same point.
      if (!triggers_ && f->IsSensor()) return true;
      if ((mask_ & PhysicsLayers::Bit(impl_.SlotOf(f).layer)) == 0) return true;
      if (!f->TestPoint(p_)) return true;
      ShapeKey key = impl_.KeyOf(f);
      // The smallest key wins, comparing slot index first, then generation, then shape: slot 2
      // shape 1 beats slot 5 shape 0.
      if (!best || key < *best) best = key;
      return true;
    }
    std::optional<ShapeKey> best;

   private:
    const Impl& impl_;
    b2Vec2 p_;
    uint32_t mask_;
    bool triggers_;
  };

  b2Vec2 p(point.x, point.y);
  Query query(*impl_, p, layerMask, hitTriggers);
  b2AABB box;
  box.lowerBound = p - b2Vec2(POINT_QUERY_HALF, POINT_QUERY_HALF);
  box.upperBound = p + b2Vec2(POINT_QUERY_HALF, POINT_QUERY_HALF);
  impl_->world.QueryAABB(&query, box);
  if (!query.best) return std::nullopt;
  const Impl::BodySlot& s = impl_->slots[query.best->index];
  return PointHit{BodyId{query.best->index, s.generation}, s.userId, s.layer, query.best->shape, s.tag};
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                            bool hitTriggers) const {
  // The length check keeps Normalized away from a vector too short to give a direction.
  if (!Finite(origin) || !Finite(direction) || !std::isfinite(distance) || direction.Length() < 1e-6f) {
    Log::Warning(MODULE, "PhysicsWorld::Raycast: needs a finite origin, distance and a non-zero direction");
    return std::nullopt;
  }
  // A negative distance would turn the ray around and zero would give Box2D a ray without length,
  // so neither is cast.
  if (distance <= 0) return std::nullopt;

  class Query : public b2RayCastCallback {
   public:
    Query(const Impl& impl, uint32_t mask, bool triggers) : impl_(impl), mask_(mask), triggers_(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      // -1 tells Box2D to ignore this fixture and leave the ray's length as it is; 0 would end the
      // cast.
      if (!triggers_ && f->IsSensor()) return -1.0f;
      if ((mask_ & PhysicsLayers::Bit(impl_.SlotOf(f).layer)) == 0) return -1.0f;
      ShapeKey key = impl_.KeyOf(f);
      // Clipping to `fraction` makes Box2D report only nearer hits; equal ones are settled by key.
      if (!found || fraction < bestFraction || (fraction == bestFraction && key < bestKey)) {
        found = true;
        bestKey = key;
        bestPoint = point;
        bestNormal = normal;
        bestFraction = fraction;
      }
      return fraction;
    }
    bool found = false;
    ShapeKey bestKey;
    b2Vec2 bestPoint;
    b2Vec2 bestNormal;
    float bestFraction = 1;

   private:
    const Impl& impl_;
    uint32_t mask_;
    bool triggers_;
  };

  Vec2 end = origin + direction.Normalized() * distance;
  Query query(*impl_, layerMask, hitTriggers);
  impl_->world.RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  if (!query.found) return std::nullopt;
  const Impl::BodySlot& s = impl_->slots[query.bestKey.index];
  RayHit hit;
  hit.body = BodyId{query.bestKey.index, s.generation};
  hit.userId = s.userId;
  hit.layer = s.layer;
  hit.shape = query.bestKey.shape;
  hit.point = {query.bestPoint.x, query.bestPoint.y};
  hit.normal = {query.bestNormal.x, query.bestNormal.y};
  hit.fraction = query.bestFraction;
  // The direction was normalised, so the fraction scales straight to world units: 0.25 of a ray 20
  // long is 5.
  hit.distance = query.bestFraction * distance;
  return hit;
}

}  // namespace eng
