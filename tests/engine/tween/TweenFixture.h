#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/WorldFixture.h"

// A fresh world (World::Reset also ends every tween) with one object at the origin.
class TweenTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Random::SetGlobalSeed(7);
    obj = eng::GameObject::Create("tweened");
  }
  float X() const { return obj->transform().Position().x; }
  eng::GameObject* obj = nullptr;
};
