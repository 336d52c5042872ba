/*
 * Builds small scenes, steps them through Bullet and checks what comes back as transforms, contact
 * callbacks and query results. A typical test makes objects with the fixture's helpers, advances
 * them with Run or single frames, then compares positions, the events a ContactLog recorded, or
 * ray and sphere cast hits. Layers, query switches and the physics world are reached through
 * static calls, so order matters: an object's layer is read when its collider is enabled, and a
 * moved transform reaches Bullet at a step or a sync. The last parts check settings and asset
 * loading, the generated meshes, and the crowd's compound shape on its own, without a scene.
 */
#include "engine/physics/physics.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/mesh_primitives.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/register_types.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// Serves both as the clock's fixed step and as the frame length passed to Frame, so one frame is
// one physics step. The counts in the tests rest on that: 50 frames make a second, and a move of
// 0.02 per frame is 1 m/s.
constexpr float kStep = 0.02f;

// Records every contact it hears about, as "Kind:OtherObjectName".
class ContactLog : public Component {
 public:
  // Kept in arrival order, so comparing the whole vector checks the order and the absence of extra
  // events, not just that one arrived.
  std::vector<std::string> events;
  // Overwritten by each enter and left alone by exits, so it describes the latest enter even after
  // that contact has ended.
  Collision lastEnter;
  // A trigger event is named after the object that holds the other collider, which for a compound
  // body is the child and not the body's own object.
  void OnTriggerEnter(Collider& other) override { events.push_back("TriggerEnter:" + other.Name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("TriggerExit:" + other.Name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter:" + c.gameObject->Name());
    lastEnter = c;
  }
  void OnCollisionExit(const Collision& c) override {
    events.push_back("CollisionExit:" + c.gameObject->Name());
  }
  // Matches the full string, kind and name together. Tests use it where other events may be in the
  // log too, such as the floor contact in a crate's log.
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

// Destroys the object that entered it, at once, from inside the callback.
class Crusher : public Component {
 public:
  // The destruction happens while the step's events are still being handed out, so later receivers
  // in the same step would be told about an object that no longer exists unless delivery checks
  // for it.
  void OnTriggerEnter(Collider& other) override { Scene().DestroyImmediate(&other.GameObject()); }
};

// Tilts a kinematic level about the point under the ball, the way the game's tilting level does.
class Tilter : public Component {
 public:
  // Neither pointer is owned or checked: both must be set before the first fixed update and their
  // objects must outlive this component.
  Rigidbody* body = nullptr;
  Engine::Transform* ball = nullptr;
  // Degrees per second, degrees and seconds. With these defaults a full swing there and back takes
  // 4 * 20 / 120 = 0.67 s.
  float speed = 120, amplitude = 20, time = 0;
  // The target rotation is absolute, while q is only the turn still missing from the body's
  // present rotation. Turning the body's position by that same q about the pivot keeps the surface
  // point under the ball in place; rotating without moving would swing the floor up or down
  // beneath a ball far from the body's origin.
  void FixedUpdate() override {
    time += Time::DeltaTime();
    // The z angle runs 0.29 s ahead of the x angle, so the two axes do not peak together, and
    // their combined tilt can exceed the amplitude of either one.
    const Vector3 angles(Wave(time), 0, Wave(time + 0.29f));
    // Half a unit below the ball's centre is its radius, so the pivot is the point where a ball
    // resting on a flat floor touches it.
    const Vector3 pivot = ball->Position() - Vector3(0, 0.5f, 0);
    const Quaternion target = Math::Euler(angles);
    const Quaternion q = target * glm::inverse(body->Rotation());
    body->MovePosition(pivot + q * (body->Position() - pivot));
    body->MoveRotation(target);
  }
  // A triangle wave between ±amplitude whose slope is ±speed.
  float Wave(float t) const {
    // One period climbs and falls through four amplitudes, so at the given slope it lasts 4 *
    // amplitude / speed.
    const float period = 4 * amplitude / speed;
    // asin(sin(x)) folds a growing angle into a zigzag between ±π/2, and 2/π scales that to ±1. A
    // quarter period in, at 0.167 s with the defaults, the sine is 1, asin gives π/2 and the
    // result is the full 20 degrees.
    return amplitude * (2 / Math::kPi) * std::asin(std::sin(2 * Math::kPi * t / period));
  }
};

// GoogleTest builds a new fixture for each test, so each starts with an empty scene. What outlives
// a scene, such as the static layer table, has to be reset by hand.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { scene.GetClock().fixedDeltaTime = kStep; }
  // Layer names and ignored pairs are shared by the whole process. Resetting on both sides keeps a
  // test from inheriting another's table and from leaving its own behind.
  void SetUp() override { PhysicsLayers::ResetToDefaults(); }
  void TearDown() override { PhysicsLayers::ResetToDefaults(); }

  // Rounds instead of truncating, because a quotient such as 0.5 / 0.02 may come out just under 25
  // in floating point and would then lose a frame.
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) scene.Frame(kStep);
  }

  // The position is local, so with a parent it is measured in the parent's space; without one it
  // is the world position.
  GameObject& Make(const std::string& name, const Vector3& localPosition,
                   Engine::Transform* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent);
    go.Transform().SetLocalPosition(localPosition);
    return go;
  }
  // Returns the collider so that a caller can still shift its centre before the next step, as
  // Level does.
  BoxCollider& Box(GameObject& go, const Vector3& size, bool trigger = false) {
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // It has no Rigidbody, so it is static. The object sits half its height below the origin, which
  // puts the top face at y = 0 for any thickness.
  GameObject& Floor(const Vector3& size = {20, 1, 20}) {
    GameObject& floor = Make("Floor", {0, -size.y * 0.5f, 0});
    Box(floor, size);
    return floor;
  }
  // With a radius of 0.5, a ball at rest on a surface at y = 0 has its centre at y = 0.5, the
  // height many tests start from or expect.
  GameObject& Ball(const Vector3& position, const std::string& name = "Ball") {
    GameObject& ball = Make(name, position);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    return ball;
  }
  // A kinematic level body whose top face is at y = 0.
  GameObject& Level(const Vector3& size = {30, 1, 30}) {
    GameObject& level = Make("Level", {0, 0, 0});
    level.AddComponent<Rigidbody>().isKinematic = true;
    // Only the collider is lowered, not the object as in Floor: the body's origin stays on the top
    // face, so a rotation turns the surface about a point on it and a ball at the origin is not
    // lifted or dropped.
    Box(level, size).center = Vector3(0, -size.y * 0.5f, 0);
    return level;
  }

  Scene scene;
};

// ---- simulation ----------------------------------------------------------------------------

TEST_F(PhysicsTest, BallFallsAndRestsOnBoxFloor) {
  Floor();
  GameObject& ball = Ball({0, 3, 0});
  // The 2.5 m fall takes about 0.7 s, which leaves more than two seconds to stop bouncing and
  // settle.
  Run(3);
  EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(ball.GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

// One tilt, as Euler angles in degrees, and where it must send the ball.
struct TiltCase {
  Vector3 angles;
  Vector3 downhill;  // unit direction the ball must roll along
};

class PhysicsTiltTest : public PhysicsTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(PhysicsTiltTest, RestingBallRollsDownhill) {
  GameObject& level = Level();
  GameObject& ball = Ball({0, 0.5f, 0});
  Run(0.5f);
  auto& body = *level.GetComponent<Rigidbody>();
  const Quaternion target = Math::Euler(GetParam().angles);
  // Spread over 25 steps, a 10 degree tilt advances 0.4 degrees a step, so the level turns under
  // the ball at a finite speed instead of jumping into it.
  for (int i = 1; i <= 25; ++i) {  // over half a second
    body.MoveRotation(glm::slerp(Math::Identity(), target, static_cast<float>(i) / 25));
    scene.Frame(kStep);
  }
  Run(1);
  // Height is dropped from the comparison, since the ball also sinks as it rolls downhill.
  const Vector3 moved = ball.Transform().Position() - Vector3(0, 0.5f, 0);
  const Vector3 flat(moved.x, 0, moved.z);
  EXPECT_GT(glm::dot(flat, GetParam().downhill), 0.3f);
  // Subtracting the part along the downhill direction leaves the sideways drift, which must stay
  // under 5 cm; a tilt with mixed-up axes would show here even if the ball did move.
  EXPECT_LT(glm::length(flat - GetParam().downhill * glm::dot(flat, GetParam().downhill)), 0.05f);
}

// A positive turn about x sends the ball toward +z, a positive turn about z toward -x. Both signs
// of both axes are tried, so a swapped axis or a lost sign fails at least one case.
INSTANTIATE_TEST_SUITE_P(Directions, PhysicsTiltTest,
                         ::testing::Values(TiltCase{{10, 0, 0}, {0, 0, 1}}, TiltCase{{-10, 0, 0}, {0, 0, -1}},
                                           TiltCase{{0, 0, 10}, {-1, 0, 0}},
                                           TiltCase{{0, 0, -10}, {1, 0, 0}}));

struct MirrorCase {
  Vector3 scale;
};

class PhysicsMirrorTest : public PhysicsTest, public ::testing::WithParamInterface<MirrorCase> {};

// A section mirrored by a negative scale still tilts about the world's axes, and what Bullet
// touches is what the transform's matrix draws.
TEST_P(PhysicsMirrorTest, MirroredLevelTiltsAboutTheWorldAxesAndMatchesItsMatrix) {
  // The mirror sits on a parent above the body and the collider on a child below it, so both the
  // scale from above and the offset from below must be carried into Bullet's shape.
  GameObject& section = Make("Section", {0, 0, 0});
  section.Transform().SetLocalScale(GetParam().scale);
  GameObject& level = Make("Level", {0, 0, 0}, &section.Transform());
  auto& body = level.AddComponent<Rigidbody>();
  body.isKinematic = true;
  GameObject& floor = Make("Floor", {0, -0.5f, 0}, &level.Transform());
  Box(floor, {30, 1, 30});
  GameObject& ball = Ball({0, 0.5f, 0});
  Run(0.5f);
  const Quaternion target = Math::Euler({10, 0, 0});
  for (int i = 1; i <= 25; ++i) {
    body.MoveRotation(glm::slerp(Math::Identity(), target, static_cast<float>(i) / 25));
    scene.Frame(kStep);
  }
  // The body reports its rotation in world terms, so it must equal the requested one although the
  // parent's scale is negative.
  EXPECT_LT(Math::Angle(body.Rotation(), target), 0.01f);
  Run(1);
  EXPECT_GT(ball.Transform().Position().z, 0.3f);
  EXPECT_LT(std::fabs(ball.Transform().Position().x), 0.05f);
  RaycastHit hit;
  // The ray is aimed off centre on purpose. At z = -3 a floor tilted by 10 degrees stands about
  // 0.53 above the origin; had the mirror reversed the tilt it would stand as far below, while at
  // the centre both would look the same.
  ASSERT_TRUE(Physics::Raycast({4, 5, -3}, {0, -1, 0}, hit, 10));
  // Taking the hit into the floor's local space compares Bullet's surface with the transform's
  // matrix: a unit-scaled box 1 high has its top at 0.5 there.
  const Vector3 onFloor = floor.Transform().InverseTransformPoint(hit.point);
  EXPECT_NEAR(onFloor.y, 0.5f, 1e-3f);  // the top face of the drawn floor
}

// The unmirrored case is the control. Flipping x or z alone is a true reflection, while flipping
// both amounts to a half turn about y.
INSTANTIATE_TEST_SUITE_P(Mirrors, PhysicsMirrorTest,
                         ::testing::Values(MirrorCase{{1, 1, 1}}, MirrorCase{{-1, 1, 1}},
                                           MirrorCase{{1, 1, -1}}, MirrorCase{{-1, 1, -1}}));

TEST_F(PhysicsTest, KinematicMoveCarriesTheBall) {
  GameObject& level = Level();
  GameObject& ball = Ball({0, 0.5f, 0});
  Run(0.5f);
  auto& body = *level.GetComponent<Rigidbody>();
  for (int i = 1; i <= 100; ++i) {  // 1 m/s along x for two seconds
    body.MovePosition(Vector3(0.02f * static_cast<float>(i), 0, 0));
    scene.Frame(kStep);
  }
  // A kinematic body has no forces on it; its velocity follows from how far each MovePosition took
  // it, here 0.02 in 0.02 s.
  EXPECT_NEAR(body.Velocity().x, 1.0f, 0.01f);
  // Friction makes a resting ball roll along at 2/7 of the surface's speed, like a real one.
  EXPECT_NEAR(ball.Transform().Position().x, 2.0f * 2 / 7, 0.15f);
}

TEST_F(PhysicsTest, FastTiltingBackAndForthNeverLetsTheBallThroughAThickFloor) {
  GameObject& level = Level({60, 4, 60});
  GameObject& ball = Ball({0, 0.5f, 0});
  auto& ballBody = *ball.GetComponent<Rigidbody>();
  ballBody.collisionDetection = CollisionDetectionMode::Continuous;
  // A sleeping ball would not react to the floor moving away beneath it, so it is kept awake for
  // the whole run.
  ballBody.SetSleepThreshold(0);
  auto& tilter = Make("Tilter", {0, 0, 0}).AddComponent<Tilter>();
  tilter.body = level.GetComponent<Rigidbody>();
  tilter.ball = &ball.Transform();
  float lowest = 1e9f, steepest = 0;
  for (int i = 0; i < 3000; ++i) {  // a minute of game time
    scene.Frame(kStep);
    // The level's up vector has the cosine of the tilt as its y. Rounding can push that slightly
    // above 1, where acos returns NaN, hence the clamp.
    const float tilt = std::acos(std::min(1.0f, level.Transform().Up().y)) * Math::kRad2Deg;
    steepest = std::max(steepest, tilt);
    // In the level's own space the top face is at y = 0 whatever the tilt, so one height limit is
    // enough to detect sinking.
    const Vector3 local = level.Transform().InverseTransformPoint(ball.Transform().Position());
    // The floor reaches 30 from its centre. Stopping at 29 makes a ball that rolls off the edge
    // fail as such, and not as one that went through the floor.
    ASSERT_LT(std::fabs(local.x), 29.0f) << "the ball left the floor at step " << i;
    ASSERT_LT(std::fabs(local.z), 29.0f) << "the ball left the floor at step " << i;
    lowest = std::min(lowest, local.y);
    ASSERT_GT(local.y, 0.3f) << "the ball sank into the floor at step " << i;
  }
  EXPECT_LT(lowest, 0.55f);    // it did rest on the floor
  // Passes 20 only because the x and z swings add up: near the peak of one, the other is still at
  // roughly 15 degrees, which together makes about 25.
  EXPECT_GT(steepest, 20.0f);  // it did tilt all the way
}

TEST_F(PhysicsTest, SleepThresholdZeroKeepsTheBodyAwake) {
  Floor();
  // Both balls rest on the same floor for the same time, so the threshold is the only thing that
  // sets them apart.
  auto& sleeper = *Ball({-2, 0.5f, 0}, "Sleeper").GetComponent<Rigidbody>();
  auto& awake = *Ball({2, 0.5f, 0}, "Awake").GetComponent<Rigidbody>();
  awake.SetSleepThreshold(0);
  Run(5);
  EXPECT_TRUE(sleeper.IsSleeping());
  EXPECT_FALSE(awake.IsSleeping());
  sleeper.WakeUp();
  EXPECT_FALSE(sleeper.IsSleeping());
}

TEST_F(PhysicsTest, ForceAndVelocityMoveADynamicBody) {
  GameObject& ball = Ball({0, 0, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  body.SetVelocity({1, 0, 0});  // before the body exists in Bullet: kept until it does
  Run(1);
  // One step covers 2 cm at this speed, so the tolerance allows for a single step more or less.
  EXPECT_NEAR(ball.Transform().Position().x, 1.0f, 0.03f);
  body.SetVelocity({0, 0, 0});
  body.AddForce({0, 0, 50});  // one step of 50 N on 1 kg: 1 m/s
  scene.Frame(kStep);
  EXPECT_NEAR(body.Velocity().z, 1.0f, 0.01f);
}

// ---- contacts ------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEventsReachTheColliderObjectAndTheBodyObjectEvenWhenDisabled) {
  Floor();
  GameObject& zone = Make("Zone", {0, 2, 0});
  Box(zone, {2, 0.5f, 2}, true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& body = Make("BallBody", {0, 4, 0});
  body.AddComponent<Rigidbody>();
  auto& bodyLog = body.AddComponent<ContactLog>();
  // The body object has no collider of its own; its only shape is on this child. That separates
  // the two receivers: the collider's object and the object carrying the Rigidbody.
  GameObject& shape = Make("BallShape", {0, 0, 0}, &body.Transform());
  shape.AddComponent<SphereCollider>().radius = 0.5f;
  auto& shapeLog = shape.AddComponent<ContactLog>();
  // Disabling the components does not stop contact callbacks, and the logs below must fill all the
  // same.
  for (ContactLog* log : {&zoneLog, &bodyLog, &shapeLog}) log->SetEnabled(false);

  Run(2);
  // The zone hears the name of the child with the collider, not BallBody, and hears it once
  // although the ball has two listening objects.
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"TriggerEnter:BallShape", "TriggerExit:BallShape"}));
  // The order follows the fall: the ball enters the zone, leaves it below, and only then reaches
  // the floor. Both ball logs must hold the same list.
  const std::vector<std::string> ball{"TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Floor"};
  EXPECT_EQ(bodyLog.events, ball);
  EXPECT_EQ(shapeLog.events, ball);
}

TEST_F(PhysicsTest, CollisionEnterAndExitBetweenTwoBodies) {
  Floor();
  GameObject& crate = Make("Crate", {0, 0.5f, 0});
  auto& crateBody = crate.AddComponent<Rigidbody>();
  Box(crate, {1, 1, 1});
  auto& crateLog = crate.AddComponent<ContactLog>();
  Run(0.5f);
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"CollisionEnter:Floor"}));
  // The floor has a collider but no Rigidbody, so the collision carries a null body.
  EXPECT_EQ(crateLog.lastEnter.rigidbody, nullptr);

  GameObject& ball = Ball({0, 2.5f, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  Run(1);
  ASSERT_EQ(ballLog.events, (std::vector<std::string>{"CollisionEnter:Crate"}));
  EXPECT_EQ(ballLog.lastEnter.rigidbody, &crateBody);
  // The normal points from the other object toward the one being told, so the ball on top gets +y
  // and the crate below it gets -y for the same contact.
  EXPECT_NEAR(ballLog.lastEnter.normal.y, 1.0f, 1e-3f);
  // The contact lies on the crate's top face, one unit above the floor.
  EXPECT_NEAR(ballLog.lastEnter.point.y, 1.0f, 0.05f);
  EXPECT_EQ(crateLog.Count("CollisionEnter:Ball"), 1);
  EXPECT_EQ(crateLog.lastEnter.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(crateLog.lastEnter.normal.y, -1.0f, 1e-3f);

  // At y = 5 the ball is far clear of the crate, so the next step finds no contact and both sides
  // must hear the exit.
  ball.Transform().SetPosition({0, 5, 0});  // a teleport ends the contact
  scene.Frame(kStep);
  EXPECT_EQ(ballLog.Count("CollisionExit:Crate"), 1);
  EXPECT_EQ(crateLog.Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsTest, DestroyingTheOtherObjectInsideACallbackIsSafe) {
  Floor();
  GameObject& ball = Ball({0, 3, 0});
  // A Ref turns false once its object is destroyed. The plain reference to the ball dangles after
  // the run, so only this may be asked.
  Ref<GameObject> ballRef(ball);
  GameObject& first = Make("First", {0, 1, 0});
  Box(first, {2, 0.5f, 2}, true);
  first.AddComponent<Crusher>();
  // Same place and size as First, so the ball enters both zones in the same step and the second
  // event is still pending when the Crusher destroys the ball.
  GameObject& second = Make("Second", {0, 1, 0});
  Box(second, {2, 0.5f, 2}, true);
  auto& secondLog = second.AddComponent<ContactLog>();
  Run(2);
  EXPECT_FALSE(ballRef);
  // The event already found for this zone must be dropped, because its other object was gone
  // before its turn came.
  EXPECT_TRUE(secondLog.events.empty());
  // The world keeps working with what is left.
  GameObject& next = Ball({5, 3, 0}, "Next");
  Run(2);
  EXPECT_NEAR(next.Transform().Position().y, 0.5f, 0.02f);
}

// Switching a trigger off forgets its pairs silently. The ball never moves away, yet switching the
// zone on again counts as a new overlap and gives a second enter.
TEST_F(PhysicsTest, DeactivatedTriggerSendsNoExitAndReentersLater) {
  Floor();
  GameObject& zone = Make("Zone", {0, 0.25f, 0});
  Box(zone, {2, 0.5f, 2}, true);
  GameObject& ball = Ball({0, 0.5f, 0});
  auto& log = ball.AddComponent<ContactLog>();
  Run(0.2f);
  EXPECT_EQ(log.Count("TriggerEnter:Zone"), 1);
  zone.SetActive(false);
  Run(0.2f);
  EXPECT_EQ(log.Count("TriggerExit:Zone"), 0);
  zone.SetActive(true);
  Run(0.2f);
  EXPECT_EQ(log.Count("TriggerEnter:Zone"), 2);
  EXPECT_EQ(log.Count("TriggerExit:Zone"), 0);
}

// A body's own pieces overlap by construction (the crowd sits in its level's floor): they must
// never report each other, while everything else still does.
TEST_F(PhysicsTest, TwoCollidersOfOneBodyNeverPair) {
  GameObject& level = Level();
  // With its centre at 0.4 and a height of 1.2 the zone spans y from -0.2 to 1.0, so it overlaps
  // the level's floor from the first step on.
  GameObject& zone = Make("Zone", {0, 0.4f, 0}, &level.Transform());
  Box(zone, {2, 1.2f, 2}, true);  // sunk into its own level's floor
  auto& zoneLog = zone.AddComponent<ContactLog>();
  auto& levelLog = level.AddComponent<ContactLog>();
  GameObject& ball = Ball({0, 3, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  GameObject& bumper = Make("Bumper", {0, 0, 0}, &ball.Transform());
  Box(bumper, {0.6f, 0.6f, 0.6f});  // inside the ball's own sphere
  Run(1.5f);
  // Each collider of the falling body is reported separately. The sphere reaches 0.5 below the
  // centre and the bumper 0.3, so the sphere gets to the zone's top first, which fixes the order.
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerEnter:Bumper"}));
  EXPECT_EQ(levelLog.Count("TriggerEnter:Zone"), 0);
  EXPECT_EQ(ballLog.Count("CollisionEnter:Ball") + ballLog.Count("CollisionEnter:Bumper"), 0);
  EXPECT_EQ(ballLog.Count("CollisionEnter:Level"), 1);
  EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.02f);  // its two shapes did not push apart
}

// The level's and the other body's value for one property; the friction and the restitution test
// both run on the same pairs.
struct MaterialCase {
  float level, other;  // the level's value and the other body's
};

class PhysicsMaterialTest : public PhysicsTest, public ::testing::WithParamInterface<MaterialCase> {};

// A box slid over the level slows by the mean of the two frictions times g, whatever the split.
TEST_P(PhysicsMaterialTest, FrictionCombinesByTheAverage) {
  GameObject& level = Level();
  level.GetComponent<Rigidbody>()->friction = GetParam().level;
  GameObject& box = Make("Box", {0, 0.5f, 0});
  auto& body = box.AddComponent<Rigidbody>();
  body.friction = GetParam().other;
  body.angularDrag = 0;
  Box(box, {1, 1, 1});
  Run(0.2f);  // settle
  body.SetVelocity({0, 0, 5});
  Run(0.4f);
  const float mean = (GetParam().level + GetParam().other) / 2;
  // Sliding friction slows the box by mean * g: at a mean of 0.5 it goes from 5 to about 3.04 m/s
  // in 0.4 s. The strongest case, 0.8, still leaves about 1.86 m/s, so the box has not stopped and
  // the formula holds throughout.
  EXPECT_NEAR(body.Velocity().z, 5 - mean * 9.81f * 0.4f, 0.2f);
}

// A ball dropped on the level leaves it at the mean of the two restitutions times its speed.
TEST_P(PhysicsMaterialTest, BouncinessCombinesByTheAverage) {
  GameObject& level = Level();
  level.GetComponent<Rigidbody>()->restitution = GetParam().level;
  GameObject& ball = Ball({0, 2.5f, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.restitution = GetParam().other;
  // The largest fall speed is taken as the impact and the largest rise speed as the rebound. Later
  // bounces are slower than the first, so the maxima keep belonging to it.
  float impact = 0, rebound = 0;
  for (int i = 0; i < 60; ++i) {
    scene.Frame(kStep);
    impact = std::max(impact, -body.Velocity().y);
    rebound = std::max(rebound, body.Velocity().y);
  }
  const float mean = (GetParam().level + GetParam().other) / 2;
  // The allowance grows with the impact speed, since velocities are seen only once a step and
  // gravity changes them in between.
  EXPECT_NEAR(rebound, mean * impact, 0.1f * impact) << "impact " << impact;
}

// The pairs tell averaging from other rules: for 0 and 1 a product or a minimum gives 0 and a
// maximum 1, where the mean is 0.5. Swapping the two shows that it does not matter which body
// holds which value.
INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsMaterialTest,
                         ::testing::Values(MaterialCase{0, 1}, MaterialCase{1, 0}, MaterialCase{0.2f, 0.6f},
                                           MaterialCase{0.8f, 0.8f}));

// A trigger pair needs an actual overlap, not just Bullet's margin.
TEST_F(PhysicsTest, TriggerFiresOnOverlapNotOnNearness) {
  GameObject& zone = Make("Zone", {0, 0, 0});
  Box(zone, {1, 1, 1}, true);
  GameObject& ball = Ball({0, 0, 1.005f});  // 5 mm away from the box face
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  auto& log = ball.AddComponent<ContactLog>();
  Run(0.1f);
  EXPECT_TRUE(log.events.empty());
  // The box face is at z = 0.5 and the ball now reaches down to z = 0.48, a real overlap of 2 cm.
  ball.Transform().SetPosition({0, 0, 0.98f});
  Run(0.1f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"TriggerEnter:Zone"}));
}

struct LayerCase {
  bool ignore;
};

class PhysicsLayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayerMatrixTest, DecidesWhetherTheBallLandsAndTriggers) {
  PhysicsLayers::SetLayerName(8, "Ball");
  PhysicsLayers::SetLayerName(9, "Ground");
  PhysicsLayers::IgnoreLayerCollision(8, 9, GetParam().ignore);
  GameObject& floor = Floor();
  floor.SetLayer(PhysicsLayers::NameToLayer("Ground"));
  floor.GetComponent<BoxCollider>()->SetEnabled(false);  // the layer is read when enabled
  floor.GetComponent<BoxCollider>()->SetEnabled(true);
  GameObject& zone = Make("Zone", {0, 1, 0});
  // Set before the collider is added, so unlike the floor above this zone needs no off and on
  // again.
  zone.SetLayer(9);
  Box(zone, {2, 0.5f, 2}, true);
  GameObject& ball = Make("Ball", {0, 3, 0});
  ball.SetLayer(8);
  ball.AddComponent<Rigidbody>();
  // The radius is left at its default, and the resting height of 0.5 expected below depends on it.
  ball.AddComponent<SphereCollider>();
  auto& log = ball.AddComponent<ContactLog>();
  Run(2);
  // With the pair ignored the ball meets neither floor nor trigger and falls freely for two
  // seconds, far below -2.
  if (GetParam().ignore) {
    EXPECT_LT(ball.Transform().Position().y, -2.0f);
    EXPECT_TRUE(log.events.empty());
  } else {
    EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(log.Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(log.Count("CollisionEnter:Floor"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ignore, PhysicsLayerMatrixTest,
                         ::testing::Values(LayerCase{true}, LayerCase{false}));

TEST_F(PhysicsTest, ChangingTheMatrixAtRunTimeTakesEffectAtTheNextStep) {
  PhysicsLayers::SetLayerName(8, "Ball");
  Floor();
  GameObject& ball = Make("Ball", {0, 0.5f, 0});
  ball.SetLayer(8);
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>();
  Run(1);
  EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.02f);
  // The floor stays on layer 0, and the ball is already resting on it: the change must also end a
  // contact that exists, not just prevent new ones.
  PhysicsLayers::IgnoreLayerCollision(8, 0);
  Run(1);
  EXPECT_LT(ball.Transform().Position().y, -1.0f);
}

// ---- crowds --------------------------------------------------------------------------------

struct CrowdCase {
  // Whether the level's triggers share one collision object or get one each; the events must be
  // the same either way.
  bool group;
};

class PhysicsCrowdTest : public PhysicsTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(PhysicsCrowdTest, MovingLevelDeliversTheTouchedCharacterOnly) {
  PhysicsLayers::SetLayerName(8, "Ball");
  PhysicsLayers::SetLayerName(10, "AI");
  // The characters' layer is cut off from all others, itself and the level's included, so that
  // only the ball's layer can trigger them.
  for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
    if (layer != 8) PhysicsLayers::IgnoreLayerCollision(10, layer);
  // Chosen before any collider exists, so the whole crowd is built in the chosen mode.
  Physics::World()->SetGroupTriggers(GetParam().group);

  GameObject& level = Level();
  auto& body = *level.GetComponent<Rigidbody>();
  std::vector<ContactLog*> logs;
  // A 20 by 20 grid with 1.2 between neighbours, running from -12 to 10.8 on both axes, all
  // children of the moving level.
  for (int i = 0; i < 400; ++i) {
    GameObject& guy =
        Make("Guy " + std::to_string(i),
             {1.2f * static_cast<float>(i % 20 - 10), 0.25f, 1.2f * static_cast<float>(i / 20 - 10)},
             &level.Transform());
    guy.SetLayer(10);
    Box(guy, {0.3f, 0.5f, 0.3f}, true);
    logs.push_back(&guy.AddComponent<ContactLog>());
  }
  // Row 7, column 13: x = 1.2 * (13 - 10) = 3.6 and z = 1.2 * (7 - 10) = -3.6.
  const int target = 7 * 20 + 13;
  const Vector3 above = logs[target]->Transform().Position() + Vector3(0, 2, 0);
  GameObject& ball = Make("Ball", above);
  ball.SetLayer(8);
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>();
  // The drift is 0.1 m/s and totals 0.15 over the 75 steps. The nearest neighbour's side is 1.05
  // from the target's centre, so a ball of radius 0.5 dropped there has room to land without
  // touching it.
  for (int i = 1; i <= 75; ++i) {  // the level drifts while the ball drops onto the character
    body.MovePosition(Vector3(0.002f * static_cast<float>(i), 0, 0));
    scene.Frame(kStep);
  }
  for (int i = 0; i < static_cast<int>(logs.size()); ++i) {
    if (i == target)
      EXPECT_EQ(logs[static_cast<std::size_t>(i)]->events, (std::vector<std::string>{"TriggerEnter:Ball"}));
    else
      EXPECT_TRUE(logs[static_cast<std::size_t>(i)]->events.empty()) << "character " << i;
  }
  // Floor, ball and the crowd: one broadphase entry for all 400 triggers when grouped.
  EXPECT_EQ(Physics::World()->CollisionObjectCount(), GetParam().group ? 3 : 402);
}

INSTANTIATE_TEST_SUITE_P(Grouping, PhysicsCrowdTest, ::testing::Values(CrowdCase{true}, CrowdCase{false}));

TEST_F(PhysicsTest, ChildTriggerTurnedRelativeToItsBodyIsResynced) {
  // Turned off so that the raycast after the rotation still sees the old pose, which proves that
  // it is the explicit sync that moves the child.
  Physics::SetAutoSyncTransforms(false);
  GameObject& level = Level();
  GameObject& ball = Ball({0, 0.5f, 0});
  auto& log = ball.AddComponent<ContactLog>();
  GameObject& bar = Make("Bar", {0, 0.3f, 2}, &level.Transform());
  // Lies along x, from -2 to 2, with its near side at z = 1.8: out of reach of the ball and of a
  // ray running along z = 1.
  Box(bar, {4, 0.4f, 0.4f}, true);
  GameObject& other = Make("Other", {5, 0.3f, 5}, &level.Transform());  // keeps the group a crowd
  Box(other, {0.4f, 0.4f, 0.4f}, true);
  Run(0.5f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"CollisionEnter:Level"}));
  const Vector3 origin(3, 0.3f, 1), left(-1, 0, 0);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(origin, left, hit, 3.5f));

  bar.Transform().SetLocalEulerAngles({0, 90, 0});          // now it reaches from z = 0 to z = 4
  EXPECT_FALSE(Physics::Raycast(origin, left, hit, 3.5f));  // not synchronised yet
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(origin, left, hit, 3.5f));
  EXPECT_EQ(hit.collider, bar.GetComponent<Collider>());
  // Turned by 90 degrees the bar is 0.4 thick along x, so its face is at x = 0.2 and the ray from
  // x = 3 meets it after 2.8.
  EXPECT_NEAR(hit.distance, 2.8f, 1e-3f);
  Run(0.1f);
  // The turned bar now begins at z = 0, under the ball, so the trigger fires although neither
  // object's position was changed.
  EXPECT_EQ(log.events, (std::vector<std::string>{"CollisionEnter:Level", "TriggerEnter:Bar"}));
}

struct OrderCase {
  bool bodyFirst;
};

class PhysicsAttachOrderTest : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PhysicsAttachOrderTest, ChildColliderMovesWithItsBodyWhateverCameFirst) {
  GameObject& parent = Make("Parent", {0, 0, 0});
  if (GetParam().bodyFirst) parent.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& child = Make("Child", {0, 0, 3}, &parent.Transform());
  Box(child, {1, 1, 1});
  // When the body comes later, this frame first lets the child enter Bullet as a static collider,
  // which the body must then take over.
  scene.Frame(kStep);
  if (!GetParam().bodyFirst) parent.AddComponent<Rigidbody>().isKinematic = true;
  auto& body = *parent.GetComponent<Rigidbody>();
  body.MovePosition({5, 0, 0});
  scene.Frame(kStep);
  EXPECT_EQ(child.GetComponent<Collider>()->AttachedRigidbody(), &body);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({5, 5, 3}, {0, -1, 0}, hit, 10));
  EXPECT_FALSE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, hit, 10));
  // The child must be part of the parent's body alone; a static object left behind from before
  // would make this 2.
  EXPECT_EQ(Physics::World()->CollisionObjectCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, PhysicsAttachOrderTest,
                         ::testing::Values(OrderCase{true}, OrderCase{false}));

// A body takes over the colliders placed under it before it came, unless they are gone by the
// next sync; one enabled after the body is placed on it directly.
TEST_F(PhysicsTest, ABodyAdoptsTheCollidersPlacedBeforeItThatAreStillThere) {
  GameObject& parent = Make("Parent", {0, 0, 0});
  GameObject& kept = Make("Kept", {0, 0, 3}, &parent.Transform());
  Box(kept, {1, 1, 1});
  GameObject& gone = Make("Gone", {0, 0, -3}, &parent.Transform());
  Box(gone, {1, 1, 1});
  scene.Frame(kStep);
  auto& body = parent.AddComponent<Rigidbody>();
  body.isKinematic = true;
  // Destroyed after the body was added but before the next step, while the takeover of the older
  // colliders is still due. The gone one must be skipped.
  scene.DestroyImmediate(&gone);
  GameObject& later = Make("Later", {3, 0, 0}, &parent.Transform());
  Box(later, {1, 1, 1});
  body.MovePosition({5, 0, 0});
  scene.Frame(kStep);
  EXPECT_EQ(kept.GetComponent<Collider>()->AttachedRigidbody(), &body);
  EXPECT_EQ(later.GetComponent<Collider>()->AttachedRigidbody(), &body);
  EXPECT_TRUE(Physics::Raycast({5, 5, 3}, {0, -1, 0}, 10));
  EXPECT_TRUE(Physics::Raycast({8, 5, 0}, {0, -1, 0}, 10));
  // Where the destroyed collider would stand now, had it been taken along with the body.
  EXPECT_FALSE(Physics::Raycast({5, 5, -3}, {0, -1, 0}, 10));
  // The old place of the kept one: a hit here would mean that its static copy had stayed behind.
  EXPECT_FALSE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, 10));
}

TEST_F(PhysicsTest, BodyRemovedFromAnObjectLeavesItsCollidersStatic) {
  GameObject& parent = Make("Parent", {0, 0, 0});
  parent.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& child = Make("Child", {0, 0, 3}, &parent.Transform());
  Box(child, {1, 1, 1});
  scene.Frame(kStep);
  scene.DestroyImmediate(parent.GetComponent<Rigidbody>());
  // Without a body the child becomes static, but it still has to follow its transform when
  // synchronised.
  parent.Transform().SetPosition({5, 0, 0});
  Physics::SyncTransforms();
  EXPECT_EQ(child.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({5, 5, 3}, {0, -1, 0}, 10));
}

// ---- far away ------------------------------------------------------------------------------

TEST_F(PhysicsTest, ObjectsParkedFarAwayOrNonFiniteStayOutOfBullet) {
  GameObject& level = Level();
  GameObject& ball = Ball({0, 0.5f, 0});
  auto& log = ball.AddComponent<ContactLog>();
  GameObject& zone = Make("Zone", {0, 0.25f, 0}, &level.Transform());
  Box(zone, {1, 0.5f, 1}, true);
  Run(0.5f);
  ASSERT_EQ(log.Count("TriggerEnter:Zone"), 1);

  // Finite, but its square overflows a float, so bounds and distances computed from it would
  // become infinite.
  level.Transform().SetPosition({-1.7e38f, 0, 0});
  scene.Frame(kStep);
  // The level's floor is normally under this ray, so a miss shows that the collider was taken out
  // of the world.
  EXPECT_FALSE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, 10));
  EXPECT_EQ(log.Count("TriggerExit:Zone"), 0);  // like a disabled collider: no exit
  level.Transform().SetPosition({NAN, 0, 0});
  scene.Frame(kStep);
  ball.Transform().SetPosition({INFINITY, 0, 0});
  scene.Frame(kStep);
  // A dynamic body normally has its transform overwritten after each step. A finite value here
  // would mean that Bullet had gone on simulating the ball from some other place.
  EXPECT_FALSE(std::isfinite(ball.Transform().Position().x));  // nothing was written back

  level.Transform().SetPosition({0, 0, 0});
  ball.Transform().SetPosition({0, 0.5f, 0});
  Run(0.5f);
  EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.02f);
  // Coming back counts as a new overlap, so the zone is entered a second time, with no exit in
  // between.
  EXPECT_EQ(log.Count("TriggerEnter:Zone"), 2);
}

TEST_F(PhysicsTest, ChildParkedFarFromItsBodyComesBack) {
  GameObject& level = Level();
  GameObject& piece = Make("Piece", {0, 0, 5}, &level.Transform());
  Box(piece, {1, 1, 1});
  scene.Frame(kStep);
  EXPECT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 10));
  piece.Transform().SetLocalPosition({-1.7e38f, 0, 0});
  Physics::SyncTransforms();
  // The reach of 4.9 ends at y = 0.1, below the piece's top at 0.5 but above the level's surface
  // at 0, so the floor cannot answer in place of the missing piece.
  EXPECT_FALSE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 4.9f));
  piece.Transform().SetLocalPosition({0, 0, 5});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 4.9f));
}

// ---- queries -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderAndRespectsTheMask) {
  GameObject& near = Make("Near", {0, 0, 5});
  Box(near, {1, 1, 1});
  GameObject& far = Make("Far", {0, 0, 10});
  far.SetLayer(8);
  Box(far, {1, 1, 1});
  RaycastHit hit;
  // The direction has length 2, yet the distance comes back as 4.5: it is measured in world units,
  // not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100));
  EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  // The mask holds one bit per layer. With only bit 8 set, the ray passes through the near box on
  // layer 0.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 8));
  EXPECT_EQ(hit.collider, far.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100));
  // A zero direction cannot be normalised and must give a plain miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
}

// The normal gives only a direction and need not have unit length; the test normalises it.
struct RampCase {
  Vector3 scale;
  Vector3 normal;
};

class PhysicsRampRaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(PhysicsRampRaycastTest, SlopeNormalFollowsScaleAndMirror) {
  GameObject& ramp = Make("Ramp", {0, 0, 0});
  ramp.Transform().SetLocalScale(GetParam().scale);
  ramp.AddComponent<MeshCollider>().mesh = "ramp";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0.5f}, {0, -1, 0}, hit, 10));
  const Vector3 expected = glm::normalize(GetParam().normal);
  EXPECT_NEAR(glm::dot(hit.normal, expected), 1.0f, 1e-4f);
  // The slope passes through the origin whatever the scale; at z = 0.5 it stands at ±0.5·(sy/sz).
  const float rise = GetParam().scale.y / GetParam().scale.z;
  // For the scale 1, 2, 4 the slope is 2/4, so the surface stands at 0.25; mirrored in z with 2,
  // 2, -2 it falls instead and stands at -0.5.
  EXPECT_NEAR(hit.point.y, 0.5f * rise, 1e-3f);
}

// Normals scale by the inverse of the object's scale. The unscaled ramp has (0, 1, -1); a scale of
// 1, 2, 4 turns that into (0, 1/2, -1/4), the same direction as (0, 2, -1). Mirroring in x leaves
// the slope as it was, but reverses the triangles' winding.
INSTANTIATE_TEST_SUITE_P(Scales, PhysicsRampRaycastTest,
                         ::testing::Values(RampCase{{2, 2, 2}, {0, 1, -1}}, RampCase{{2, 2, -2}, {0, 1, 1}},
                                           RampCase{{-2, 2, 2}, {0, 1, -1}},
                                           RampCase{{1, 2, 4}, {0, 2, -1}}));

TEST_F(PhysicsTest, BallRollsDownAKinematicRamp) {
  GameObject& ramp = Make("Ramp", {0, 0, 0});
  ramp.Transform().SetLocalScale({4, 2, 8});
  ramp.AddComponent<Rigidbody>().isKinematic = true;
  ramp.AddComponent<MeshCollider>().mesh = "ramp";
  // Scaled like this the slope rises by 2 over a length of 8, so at z = 1 the surface is at 0.25.
  // The ball drops onto it from above and must then roll toward -z, the low end.
  GameObject& ball = Ball({0, 1.5f, 1});
  Run(2);
  EXPECT_LT(ball.Transform().Position().z, 0.0f);
}

TEST_F(PhysicsTest, SphereCastCollectsEveryHitUpToTheBuffer) {
  // Boxes at x = 2, 4, 6, 8 and 10. The first two are on layer 8 and the last is a trigger, so
  // mask and trigger switch each remove a known number.
  for (int i = 0; i < 5; ++i) {
    GameObject& box = Make("Box " + std::to_string(i), {2.0f * static_cast<float>(i + 1), 0, 0});
    box.SetLayer(i < 2 ? 8 : 0);
    Box(box, {1, 1, 1}, i == 4);
  }
  std::array<RaycastHit, 128> hits;
  const int all = Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 20);
  ASSERT_EQ(all, 5);
  std::vector<std::string> names;
  for (int i = 0; i < all; ++i) {
    const RaycastHit& h = hits[static_cast<std::size_t>(i)];
    names.push_back(h.collider->Name());
    // The digit that ends the name gives the index back, because hits need not come in the order
    // of the boxes.
    const float boxX = 2.0f * static_cast<float>(h.collider->Name().back() - '0' + 1);
    // The distance is how far the sphere's centre travels, so it ends one radius before the face:
    // 2 - 0.5 - 0.25 = 1.25 for the first box. The contact point is on the face itself.
    EXPECT_NEAR(h.distance, boxX - 0.5f - 0.25f, 1e-2f) << h.collider->Name();
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(h.point.x, boxX - 0.5f, 1e-2f);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Box 0", "Box 1", "Box 2", "Box 3", "Box 4"}));

  std::array<RaycastHit, 3> few;
  // A full buffer limits the count: three of the five hits are kept and nothing is written past
  // its end.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, few, 20), 3);
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 20, ~(1u << 8)), 3);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 20), 4);
  // The third box would be touched after 5.25, just beyond the reach of 5, so two remain.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 5), 2);
}

TEST_F(PhysicsTest, SphereCastReportsCharactersOfACrowdOneByOne) {
  GameObject& level = Level();
  // Characters 0.3 wide stand one apart along x. The sphere cast down at x = 3.5 covers 2.9 to 4.1
  // and so touches numbers 3 and 4 but neither 2 nor 5. Each must be named itself, even though all
  // belong to one body.
  for (int i = 0; i < 10; ++i) {
    GameObject& guy = Make("Guy " + std::to_string(i), {static_cast<float>(i), 0.25f, 0}, &level.Transform());
    Box(guy, {0.3f, 0.5f, 0.3f}, true);
  }
  std::array<RaycastHit, 128> hits;
  // Straight down onto guys 3 and 4 (a 1.2-wide sphere covers both), and the floor below.
  const int n = Physics::SphereCastNonAlloc({3.5f, 5, 0}, 0.6f, {0, -1, 0}, hits, 10);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(hits[static_cast<std::size_t>(i)].collider->Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Guy 3", "Guy 4", "Level"}));
}

// Bullet allocates through its own hooks, not operator new; these count them for one test.
std::atomic<int64_t> g_bulletAllocations{0};
// Only a total is wanted and no other data depends on it, so the relaxed order is enough.
void* CountingAlloc(std::size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}

TEST_F(PhysicsTest, QueriesAllocateNothingOnceWarm) {
  GameObject& level = Level();
  for (int i = 0; i < 50; ++i) {
    GameObject& guy =
        Make("Guy", {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}, &level.Transform());
    Box(guy, {0.3f, 0.8f, 0.3f}, true).center = Vector3(0, 0.4f, 0);
  }
  GameObject& ramp = Make("Ramp", {-5, 0, 0}, &level.Transform());
  ramp.AddComponent<MeshCollider>().mesh = "ramp";
  scene.Frame(kStep);
  std::array<RaycastHit, 128> hits;
  RaycastHit hit;
  // One sphere cast over the characters, one over the mesh ramp and one ray, so the different
  // kinds of shape and query all run. The sum of the hits shows that each repetition found the
  // same things.
  auto probe = [&] {
    int found = Physics::SphereCastNonAlloc({2.2f, 20, 2}, 0.5f, {0, -1, 0}, hits, 25);
    found += Physics::SphereCastNonAlloc({-5, 20, 0}, 0.5f, {0, -1, 0}, hits, 25);
    found += Physics::Raycast({2, 20, 2}, {0, -1, 0}, hit, 25) ? 1 : 0;
    return found;
  };
  const int expected = probe();  // the first call may size the scratch memory
  // The first cast finds one character and the level, the second the ramp and the level, and the
  // ray adds one: 5.
  EXPECT_GE(expected, 5);
  // Installed only after the warm-up call, so that neither building the scene nor sizing the
  // scratch memory is counted.
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  // Both counters keep running from earlier work, so the values before the loop are subtracted
  // afterwards.
  const int64_t before = AllocationCount(), bulletBefore = g_bulletAllocations.load();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(probe(), expected);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(g_bulletAllocations.load() - bulletBefore, 0);
  // Null puts Bullet's default allocator back. The checks above do not end the test when they
  // fail, so this line is reached either way.
  btAlignedAllocSetCustom(nullptr, nullptr);
}

// A detection mode and whether it must stop the ball at the plate.
struct CcdCase {
  CollisionDetectionMode mode;
  bool stops;
};

class PhysicsContinuousTest : public PhysicsTest, public ::testing::WithParamInterface<CcdCase> {};

TEST_P(PhysicsContinuousTest, FastBallAndAThinFloor) {
  GameObject& plate = Make("Plate", {0, -0.05f, 0});
  Box(plate, {10, 0.1f, 10});
  GameObject& ball = Ball({0, 5, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.collisionDetection = GetParam().mode;
  // From y = 5 the ball's centre goes to about 3, then 1, then -1. It is clear above the plate at
  // one step and clear below it at the next, so testing only the end positions finds no contact.
  body.SetVelocity({0, -100, 0});  // two metres per step
  Run(0.3f);
  if (GetParam().stops)
    EXPECT_NEAR(ball.Transform().Position().y, 0.5f, 0.1f);
  else
    EXPECT_LT(ball.Transform().Position().y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsContinuousTest,
                         ::testing::Values(CcdCase{CollisionDetectionMode::Discrete, false},
                                           CcdCase{CollisionDetectionMode::Continuous, true}));

struct SyncCase {
  bool automatic;
};

class PhysicsAutoSyncTest : public PhysicsTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(PhysicsAutoSyncTest, QueriesSeeMovedTransformsOnlyWhenSynchronised) {
  Physics::SetAutoSyncTransforms(GetParam().automatic);
  GameObject& box = Make("Box", {0, 0, 0});
  Box(box, {1, 1, 1});
  scene.Frame(kStep);
  box.Transform().SetPosition({10, 0, 0});
  // No frame or sync has run since the move, so the ray finds the box in its new place only when
  // queries synchronise by themselves.
  EXPECT_EQ(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10), GetParam().automatic);
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10));
  box.Transform().SetPosition({20, 0, 0});
  scene.Frame(kStep);  // every step takes changes over anyway
  EXPECT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10));
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsAutoSyncTest, ::testing::Values(SyncCase{true}, SyncCase{false}));

TEST_F(PhysicsTest, ColliderBoundsAreWorldAxisAligned) {
  GameObject& go = Make("Box", {1, 2, 3});
  go.Transform().SetLocalEulerAngles({0, 90, 0});
  auto& box = Box(go, {2, 1, 4});
  Vector3 min, max;
  // The quarter turn about y swaps the extents along x and z. The box is then 4 wide and 2 deep,
  // which gives x = 1 ± 2 and z = 3 ± 1. It is asked before any frame has run.
  box.Bounds(min, max);
  EXPECT_NEAR(min.x, -1, 1e-4f);
  EXPECT_NEAR(max.x, 3, 1e-4f);
  EXPECT_NEAR(min.y, 1.5f, 1e-4f);
  EXPECT_NEAR(max.z, 4, 1e-4f);
}

// ---- lifetime ------------------------------------------------------------------------------

TEST_F(PhysicsTest, SceneTeardownWithLiveContactsIsClean) {
  // Each round ends by destroying a scene whose ball still lies on the floor. The second round
  // shows that a new world can be built after the first was torn down.
  for (int round = 0; round < 2; ++round) {
    Scene other;
    other.GetClock().fixedDeltaTime = kStep;
    GameObject& floor = other.CreateGameObject("Floor");
    floor.AddComponent<BoxCollider>().size = Vector3(10, 1, 10);
    GameObject& ball = other.CreateGameObject("Ball");
    ball.Transform().SetPosition({0, 1, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) other.Frame(kStep);
    EXPECT_NE(PhysicsWorld::Find(other), nullptr);
  }
  scene.MakeCurrent();
  // Find only looks and does not create: this scene never had a physics object, so it has no
  // world.
  EXPECT_EQ(PhysicsWorld::Find(scene), nullptr);
}

TEST_F(PhysicsTest, MeshOnADynamicBodyIsLeftOutWithAWarning) {
  // Must exist before the frame, since the warnings are logged while the colliders are taken over.
  LogCapture capture;
  GameObject& go = Make("Rock", {0, 0, 0});
  go.AddComponent<Rigidbody>();
  go.AddComponent<MeshCollider>().mesh = "box";
  GameObject& odd = Make("Odd", {5, 0, 0});
  odd.AddComponent<MeshCollider>().mesh = "teapot";
  scene.Frame(kStep);
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning,
                  "Collider on Rock is left out of physics: a MeshCollider cannot move with a dynamic "
                  "Rigidbody (make the body kinematic)"));
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning, "Collider on Odd is left out of physics: unknown mesh \"teapot\""));
  // Neither mesh gets in, and Rock's body, left without a shape, is not counted either.
  EXPECT_EQ(Physics::World()->CollisionObjectCount(), 0);
}

// ---- layers and settings -------------------------------------------------------------------

TEST_F(PhysicsTest, BuiltInLayerTable) {
  EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
  EXPECT_EQ(PhysicsLayers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(PhysicsLayers::NameToLayer("Water"), 4);
  EXPECT_EQ(PhysicsLayers::NameToLayer("UI"), 5);
  EXPECT_EQ(PhysicsLayers::NameToLayer("Ball"), -1);
  EXPECT_EQ(PhysicsLayers::LayerToName(3), "");
  // An unknown name adds no bit, so only layers 0 and 4 remain and the mask is 17.
  EXPECT_EQ(PhysicsLayers::GetMask({"Default", "Water", "Nope"}), (1u << 0) | (1u << 4));
  EXPECT_FALSE(PhysicsLayers::GetIgnoreLayerCollision(0, 31));
}

TEST_F(PhysicsTest, SettingsReplaceTheLayerTable) {
  // A name that the settings do not mention. It must be gone after Apply, which replaces the table
  // instead of adding to it.
  PhysicsLayers::SetLayerName(20, "Stale");
  PhysicsSettings settings;
  settings.layers = {{8, "Ball"}, {9, "Ground"}, {10, "AI"}};
  settings.ignoredPairs = {{"AI", "Ground"}, {"AI", "AI"}};
  settings.gravity = Vector3(0, -20, 0);
  settings.fixedTimestep = 0.01f;
  std::vector<std::string> problems;
  settings.Validate(problems);
  EXPECT_TRUE(problems.empty());
  settings.Apply();
  EXPECT_EQ(PhysicsLayers::NameToLayer("Stale"), -1);
  EXPECT_EQ(PhysicsLayers::NameToLayer("AI"), 10);
  // The pair was given once, as AI and Ground, but must hold in both directions; a layer can also
  // ignore itself.
  EXPECT_TRUE(PhysicsLayers::GetIgnoreLayerCollision(10, 9));
  EXPECT_TRUE(PhysicsLayers::GetIgnoreLayerCollision(9, 10));
  EXPECT_TRUE(PhysicsLayers::GetIgnoreLayerCollision(10, 10));
  EXPECT_FALSE(PhysicsLayers::GetIgnoreLayerCollision(10, 8));
  // The mask has a bit for each layer that still collides, so just bits 9 and 10 are cleared.
  EXPECT_EQ(PhysicsLayers::CollisionMask(10), ~((1u << 9) | (1u << 10)));
  EXPECT_FLOAT_EQ(scene.GetClock().fixedDeltaTime, 0.01f);
  EXPECT_FLOAT_EQ(Physics::Gravity().y, -20.0f);
}

TEST_F(PhysicsTest, SettingsValidationNamesEachProblem) {
  PhysicsSettings settings;
  settings.layers = {{40, "Far"}, {8, "Ball"}, {9, "Ball"}, {8, "Other"}};
  settings.ignoredPairs = {{"Ball", "Nowhere"}};
  settings.fixedTimestep = 0;
  std::vector<std::string> problems;
  settings.Validate(problems);
  // The whole list is compared: validation must go on after the first problem and report in the
  // order of the entries, with the ignored pairs and the time step after the layers.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "layer \"Far\" has index 40; layer numbers run from 0 to 31",
                          "the layer name \"Ball\" is used more than once",
                          "layer 8 is named more than once",
                          "ignoredPairs names the unknown layer \"Nowhere\"",
                          "fixedTimestep must be greater than 0",
                      }));
}

class PhysicsAssetsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the reset of the layer table has to be called
    // explicitly.
    PhysicsTest::SetUp();
    RegisterEngineTypes();
  }
  void Write(const std::string& relative, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a folder is loaded.
    std::ofstream(dir.File(relative)) << text;
  }
  TestSupport::TempDir dir;
};

TEST_F(PhysicsAssetsTest, TemplatesNameLayersFromTheFoldersSettings) {
  // "a_piece" sorts before "physics": names resolve after every file is read.
  Write("a_piece.json", R"({"type": "Template", "root": {"name": "Piece", "layer": "Ground",
      "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2], "isTrigger": true}}],
      "children": [{"name": "Wall", "layer": 4}]}})");
  Write("physics.json",
        R"({"type": "PhysicsSettings", "fields": {"layers": [{"index": 9, "name": "Ground"}],
      "ignoredPairs": [{"a": "Ground", "b": "Water"}]}})");
  AssetDatabase db;
  ASSERT_TRUE(db.LoadFolder(dir.Path()));
  GameObject* piece = db.Load<GameObject>("a_piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Layer(), 9);
  EXPECT_EQ(piece->Transform().GetChild(0)->GameObject().Layer(), 4);
  // Nothing here calls Apply, so loading the folder must have put the settings into effect.
  EXPECT_TRUE(PhysicsLayers::GetIgnoreLayerCollision(9, 4));
  EXPECT_EQ(piece->GetComponent<BoxCollider>()->size, Vector3(2, 1, 2));
}

TEST_F(PhysicsAssetsTest, UnknownOrOutOfRangeLayersAreProblems) {
  Write("piece.json", R"({"type": "Template", "root": {"name": "Piece", "layer": "Lava",
      "children": [{"name": "Wall", "layer": 40}]}})");
  AssetDatabase db;
  EXPECT_FALSE(db.LoadFolder(dir.Path()));
  std::vector<std::string> problems;
  for (const auto& p : db.Problems()) problems.push_back(p.ToString());
  ASSERT_EQ(problems.size(), 2u);
  // The number out of range is found while the file is read, but the unknown name only once all
  // files are in. That is why the child's problem comes before the root's.
  EXPECT_NE(problems[0].find("expected a layer number from 0 to 31 or a layer name"), std::string::npos);
  EXPECT_NE(problems[1].find("unknown physics layer \"Lava\""), std::string::npos);
  EXPECT_NE(problems[1].find("/root/layer"), std::string::npos);
}

// ---- generated meshes ----------------------------------------------------------------------

TEST(MeshPrimitivesTest, EveryTriangleWindsTowardItsNormal) {
  for (const char* name : {"box", "ramp", "quad", "cylinder", "sphere", "capsule"}) {
    const MeshData* mesh = MeshPrimitives::Find(name);
    ASSERT_NE(mesh, nullptr) << name;
    ASSERT_GT(mesh->TriangleCount(), 0) << name;
    // Three indices make one triangle.
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[t]];
      const MeshVertex& b = mesh->vertices[mesh->indices[t + 1]];
      const MeshVertex& c = mesh->vertices[mesh->indices[t + 2]];
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise, and its length is twice the area. A length near zero means a collapsed
      // triangle, which has no direction to compare.
      const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
      ASSERT_GT(glm::length(face), 1e-7f) << name << " triangle " << t / 3;
      // Adding up the corners' normals approximates the face's direction on rounded shapes too,
      // where the three differ.
      EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << t / 3;
    }
  }
  EXPECT_EQ(MeshPrimitives::Find("teapot"), nullptr);
}

// Counts levels, so a lone leaf has depth 1. The node must not be null, which means the tree
// cannot be empty.
int TreeDepth(const btDbvtNode* node) {
  return node->isleaf() ? 1 : 1 + std::max(TreeDepth(node->childs[0]), TreeDepth(node->childs[1]));
}

// A crowd laid out ring after ring and added one child at a time grows its group's child tree
// a hundred levels deep; added as one batch it stays shallow, and every child keeps its leaf:
// found where it stands, moved and removed as one added alone would be; a later batch joins it.
TEST(CrowdCompoundTest, ABatchOfChildrenAddedRingByRingKeepsTheTreeShallow) {
  // One shape serves for all children of both compounds, so it has to outlive them.
  btBoxShape box(btVector3(0.15f, 0.25f, 0.15f));
  std::vector<btTransform> places;
  for (int ring = 0; places.size() < 4000; ++ring) {
    // Rings are 0.6 apart and grow with their radius: one child at the centre, then 10, then 20.
    // The inner loop checks the total again, so the last ring is cut off at exactly 4000.
    const int around = std::max(1, static_cast<int>(2 * 3.14159f * static_cast<float>(ring) / 0.6f));
    for (int i = 0; i < around && places.size() < 4000; ++i) {
      const float angle = 2 * 3.14159f * static_cast<float>(i) / static_cast<float>(around);
      const float r = 0.6f * static_cast<float>(ring);
      places.emplace_back(btQuaternion::getIdentity(),
                          btVector3(r * std::cos(angle), 0, r * std::sin(angle)));
    }
  }
  PhysicsDetail::CrowdCompound oneByOne(64), batch(64);
  for (const btTransform& at : places) oneByOne.addChildShape(at, &box);
  // Held children wait outside the tree until InsertHeld puts them all in together.
  for (const btTransform& at : places) batch.AddChildHeld(at, &box);
  EXPECT_TRUE(batch.HasHeld());
  batch.InsertHeld();
  EXPECT_FALSE(batch.HasHeld());
  EXPECT_GT(TreeDepth(oneByOne.getDynamicAabbTree()->m_root), 60);
  // For comparison, a perfectly balanced tree over 4000 leaves has 13 levels.
  EXPECT_LT(TreeDepth(batch.getDynamicAabbTree()->m_root), 30);

  for (int i = 0; i < batch.getNumChildShapes(); ++i) {
    ASSERT_NE(batch.getChildList()[i].m_node, nullptr);
    // Bullet reads the child's index from the leaf that a query hits, so a wrong number here would
    // report a different child.
    EXPECT_EQ(batch.getChildList()[i].m_node->dataAsInt, i);
  }
  // Bounds from the tree: the same as the one-by-one's.
  btVector3 batchMin, batchMax, aloneMin, aloneMax;
  batch.getAabb(btTransform::getIdentity(), batchMin, batchMax);
  oneByOne.getAabb(btTransform::getIdentity(), aloneMin, aloneMax);
  EXPECT_TRUE(batchMin == aloneMin && batchMax == aloneMax);
  // Moved and removed through the tree afterwards as any child.
  batch.updateChildTransform(10, btTransform(btQuaternion::getIdentity(), btVector3(100, 0, 0)), false);
  // The false passed above told Bullet not to recompute the compound's bounds, so they are stale
  // until this call.
  batch.RefreshBounds();
  batch.getAabb(btTransform::getIdentity(), batchMin, batchMax);
  EXPECT_GT(batchMax.x(), 100.0f);
  // Bullet fills the gap with the last child, whose leaf must then take over index 10; the loop at
  // the end checks the numbering again.
  batch.removeChildShapeByIndex(10);
  batch.RefreshBounds();
  batch.getAabb(btTransform::getIdentity(), batchMin, batchMax);
  // Child 10 came from the innermost ring, so without it the outer bounds are again those of the
  // untouched compound.
  EXPECT_EQ(batchMax.x(), aloneMax.x());
  EXPECT_EQ(batch.getDynamicAabbTree()->m_leaves, static_cast<int>(places.size()) - 1);
  // A second batch joins the tree the first one built.
  for (int i = 0; i < 100; ++i)
    batch.AddChildHeld(btTransform(btQuaternion::getIdentity(), btVector3(-50, 0, static_cast<float>(i))),
                       &box);
  batch.InsertHeld();
  // One child was removed and 100 were added: 4000 - 1 + 100.
  EXPECT_EQ(batch.getDynamicAabbTree()->m_leaves, static_cast<int>(places.size()) + 99);
  for (int i = 0; i < batch.getNumChildShapes(); ++i) ASSERT_EQ(batch.getChildList()[i].m_node->dataAsInt, i);
  // No refresh is called this time: inserting the batch must itself widen the bounds to the new
  // row at x = -50.
  batch.getAabb(btTransform::getIdentity(), batchMin, batchMax);
  EXPECT_LT(batchMin.x(), -50.0f);
  EXPECT_GT(batchMax.z(), 99.0f);
}

struct BoundsCase {
  const char* name;
  Vector3 min, max;
};

class MeshPrimitivesBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(MeshPrimitivesBoundsTest, PrimitivesHaveTheirDocumentedSize) {
  Vector3 min, max;
  // The result of Find is used unchecked, so a case has to name a mesh that exists.
  MeshPrimitives::Find(GetParam().name)->Bounds(min, max);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(min[i], GetParam().min[i], 1e-4f) << GetParam().name;
    EXPECT_NEAR(max[i], GetParam().max[i], 1e-4f) << GetParam().name;
  }
}

// Cylinder and capsule are 2 high and 1 wide, the others fit a unit cube, and the quad is flat in
// the plane z = 0.
INSTANTIATE_TEST_SUITE_P(Primitives, MeshPrimitivesBoundsTest,
                         ::testing::Values(BoundsCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           BoundsCase{"ramp", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           BoundsCase{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                                           BoundsCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           BoundsCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           BoundsCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}));

}  // namespace
