#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "gameflow/cam_controller.h"
#include "gameflow/progression_def.h"
#include "gameflow/section_framing.h"
#include "integration/game_fixture.h"
#include "toolkit/ui/camera_utils.h"

namespace {

using TestSupport::GameFixture;
using Vorn::Toolkit::CameraUtils;

class Framing : public GameFixture {
 protected:
  void TearDown() override {
    Engine::Screen::SetResolution(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
    GameFixture::TearDown();
  }

  // Whether the ray through a point of the screen (0..1 both ways) shows the section: it meets
  // the section's floor, walls, obstacles, zones or bombs, or it falls through one of the
  // board's holes (a hole is part of the board the player must see). What else it shows, the
  // sky or the abyss around the board, is background.
  static bool SeesTheLevel(const Engine::Camera& camera, const SectionFraming::Extent& board, float groundY,
                           float u, float v) {
    const Engine::Vector3 origin = camera.Transform().Position();
    const Engine::Vector3 direction =
        Engine::Math::Normalized(camera.ViewportToWorldPoint({u, v, 100}) - origin);
    static const uint32_t kLevel = Engine::PhysicsLayers::GetMask({"Ground", "Level", "Zone", "Bomb"});
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(origin, direction, hit, 400, kLevel) &&
        hit.collider->GetComponentInParent<Section>(true) != nullptr)
      return true;
    if (direction.y >= 0) return false;
    const Engine::Vector3 p = origin + direction * ((groundY - origin.y) / direction.y);
    return p.x >= board.minX && p.x <= board.maxX && p.z >= board.minZ && p.z <= board.maxZ;
  }
};

// The view from the height the maths gives is as wide as asked, at any row, and the ground
// meets the rows where the maths says.
TEST(CameraMaths, TheHeightForAWidthGivesThatWidthAtThatRow) {
  for (float row : {-1.0f, -0.4f, 0.0f, 0.6f}) {
    const float h = CameraUtils::HeightForGroundWidth(12, 64, 34, 9.0f / 19.5f, row);
    EXPECT_NEAR(CameraUtils::GroundWidthAtRow(h, 64, 34, 9.0f / 19.5f, row), 12.0f, 1e-3f) << row;
  }
  // Looking straight down, a row's ground point is the height times the tangent of its angle.
  const float h = 10;
  EXPECT_NEAR(CameraUtils::GroundAheadAtRow(h, 90, 60, 1.0f), h * std::tan(30 * CameraUtils::kDegToRad),
              1e-3f);
  EXPECT_NEAR(CameraUtils::GroundAheadAtRow(h, 90, 60, 0.0f), 0.0f, 1e-4f);
  // A row at or above the horizon never meets the ground.
  EXPECT_TRUE(std::isinf(CameraUtils::GroundAheadAtRow(h, 10, 40, 1.0f)));
}

// On every portrait shape from 16:9 to 19.5:9, mirrored or not, at the start of every section
// a level can be made of: the board's width fills at least 90 % of the ball's row without
// leaving it, the ball sits in the lower half with the board ahead, and at most 15 % of the
// frame shows no level.
TEST_F(Framing, EverySectionFillsThePortraitScreenOfEveryShape) {
  std::vector<std::string> paths = {"sections/finale_arena"};
  for (const auto& s : Db().Load<ProgressionDef>("Progression")->sections)
    paths.push_back(Db().PathOf(&s->GameObject()));
  Engine::ScriptedTouches touches;
  double worstBackground = 0;
  std::string worstAt;
  for (const auto& path : paths) {
    auto& s = StartAlone(touches, path);
    s.StartLevel(0);
    Section* section = s.Core().CurrentSection();
    CamController* rig = s.Scene().FindObjectOfType<CamController>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->cam.Get(), nullptr);
    const Engine::Camera& camera = *rig->cam;
    for (float mirror : {1.0f, -1.0f}) {
      section->Transform().SetLocalScale({mirror, 1, 1});
      for (int height : {1920, 2160, 2340}) {
        for (float along : {0.0f, 0.5f}) {
          Engine::Screen::SetResolution(1080, height);
          // At the start, then half way to the board's far end.
          const Engine::Vector3 start = section->startPos->Position();
          const SectionFraming::Extent board = SectionFraming::Measure(*section);
          ThePlayer().Transform().SetPosition(start +
                                              Engine::Vector3(0, 0, (board.maxZ - 3 - start.z) * along));
          rig->Setup(&ThePlayer(), section);
          Engine::Physics::SyncTransforms();
          const std::string at = path + (mirror < 0 ? " mirrored" : "") + " at 1080x" +
                                 std::to_string(height) + (along > 0 ? ", half way" : ", at the start");
          const Engine::Vector3 ball = camera.WorldToViewportPoint(ThePlayer().Transform().Position());
          EXPECT_LT(ball.y, 0.5f) << at;
          EXPECT_GT(ball.y, 0.05f) << at;
          const float groundY = ThePlayer().Transform().Position().y - 0.5f;
          int row = 0;
          constexpr int kColumns = 40;
          for (int i = 0; i < kColumns; ++i)
            row += SeesTheLevel(camera, board, groundY, (static_cast<float>(i) + 0.5f) / kColumns, ball.y)
                       ? 1
                       : 0;
          EXPECT_GE(row, kColumns * 9 / 10) << at;
          int background = 0, rays = 0;
          for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 24; ++j, ++rays)
              background += SeesTheLevel(camera, board, groundY, (static_cast<float>(i) + 0.5f) / 12,
                                         (static_cast<float>(j) + 0.5f) / 24)
                                ? 0
                                : 1;
          const double share = static_cast<double>(background) / rays;
          EXPECT_LE(share, 0.15) << at;
          if (share > worstBackground) {
            worstBackground = share;
            worstAt = at;
          }
        }
      }
    }
  }
  std::printf("worst background share %.1f %% (%s)\n", 100 * worstBackground, worstAt.c_str());
}

}  // namespace
