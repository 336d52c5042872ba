// Children keep their order whatever comes and goes: a pool takes its oldest out near the front
// of a long list and a level gives its crowd back in order, and the list has shortcuts for both.

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

void ExpectChildren(const Engine::Transform& parent, const std::vector<Engine::Transform*>& expected) {
  ASSERT_EQ(parent.ChildCount(), static_cast<int>(expected.size()));
  EXPECT_TRUE(std::equal(parent.Children().begin(), parent.Children().end(), expected.begin()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parent.GetChild(static_cast<int>(i)), expected[i]);
    EXPECT_EQ(expected[i]->GetSiblingIndex(), static_cast<int>(i));
  }
}

TEST(TransformChildrenTest, OrderSurvivesTakingOutNearTheFrontTheBackAndTheMiddle) {
  Engine::Scene scene;
  Engine::Transform& parent = scene.CreateGameObject("Parent").Transform();
  Engine::Transform& elsewhere = scene.CreateGameObject("Elsewhere").Transform();
  std::vector<Engine::Transform*> model;
  for (int i = 0; i < 200; ++i) model.push_back(&scene.CreateGameObject("c", &parent).Transform());
  ExpectChildren(parent, model);

  std::mt19937 random(7);
  for (int step = 0; step < 600; ++step) {
    const auto pick = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    switch (step % 4) {
      case 0: {  // the first one leaves, as the oldest parked instance does
        if (model.empty()) break;
        model.front()->SetParent(&elsewhere);
        model.erase(model.begin());
        break;
      }
      case 1: {  // one near the front, then one anywhere
        if (model.size() < 2) break;
        const std::size_t i = step % 8 == 1 ? std::min<std::size_t>(3, model.size() - 1) : pick(model.size());
        model[i]->SetParent(&elsewhere);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      case 2: {  // one comes back at the end, or at a sibling index
        if (elsewhere.ChildCount() == 0) break;
        Engine::Transform* back = elsewhere.GetChild(0);
        back->SetParent(&parent);
        model.push_back(back);
        if (step % 8 == 2) {
          const std::size_t at = pick(model.size());
          back->SetSiblingIndex(static_cast<int>(at));
          model.pop_back();
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), back);
        }
        break;
      }
      default: {  // one moves to the front
        if (model.empty()) break;
        const std::size_t i = pick(model.size());
        Engine::Transform* t = model[i];
        t->SetSiblingIndex(0);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        model.insert(model.begin(), t);
        break;
      }
    }
    if (step % 50 == 0) ExpectChildren(parent, model);
  }
  ExpectChildren(parent, model);
  // Everything leaves in order: the list ends empty and takes children again.
  while (!model.empty()) {
    model.front()->SetParent(&elsewhere);
    model.erase(model.begin());
  }
  ExpectChildren(parent, model);
  Engine::Transform* last = elsewhere.GetChild(elsewhere.ChildCount() - 1);
  last->SetParent(&parent);
  ExpectChildren(parent, {last});
}

}  // namespace
