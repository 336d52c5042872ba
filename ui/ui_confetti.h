#pragma once
// UIConfetti: a burst of paper pieces thrown up from the middle of its rectangle, which tumble
// and fall out of sight. It bursts each time its object is shown (the victory screen's).
//
// The pieces are copies of piecePrefab, made once under this object and thrown again at every
// burst, each with a colour of colors, a size, a direction within spreadDegrees of straight up
// and a speed drawn anew. Gravity pulls them down and the air slows them (drag, per second), so
// they drift down at gravity / drag at most, as paper does; they flutter by flipping their
// width and fade over the last fadeShare of their lifetime, after which they are hidden. Every value
// is the designer's; the draws come from the scene's global generator. Each burst also sets the
// trigger "Burst" on burstAnimator when there is one, for a glow that pops with the pieces.

#include <cstdint>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

class UIConfetti : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> piecePrefab;
  Engine::Ref<Engine::Animator> burstAnimator;
  int32_t count = 40;
  std::vector<Engine::Color> colors;
  Engine::Vector2 sizeRange{18, 34};      // canvas units, the piece's longer side
  Engine::Vector2 speedRange{900, 1700};  // canvas units per second
  float spreadDegrees = 70;               // either side of straight up
  float gravity = 2200;                   // canvas units per second squared, downward
  float drag = 2;                         // share of the speed lost per second
  Engine::Vector2 flutterRange{3, 8};     // flips per second
  float lifetime = 2.2f;                  // seconds
  float fadeShare = 0.3f;

  void OnEnable() override { Burst(); }
  void Update() override;
  void Burst();

  // Pieces still in the air.
  int32_t Flying() const;

  static void Reflect(Engine::Fields<UIConfetti>& f) {
    f.Field("piecePrefab", &UIConfetti::piecePrefab)
        .Field("burstAnimator", &UIConfetti::burstAnimator)
        .Field("count", &UIConfetti::count)
        .Field("colors", &UIConfetti::colors)
        .Field("sizeRange", &UIConfetti::sizeRange)
        .Field("speedRange", &UIConfetti::speedRange)
        .Field("spreadDegrees", &UIConfetti::spreadDegrees)
        .Field("gravity", &UIConfetti::gravity)
        .Field("drag", &UIConfetti::drag)
        .Field("flutterRange", &UIConfetti::flutterRange)
        .Field("lifetime", &UIConfetti::lifetime)
        .Field("fadeShare", &UIConfetti::fadeShare)
        .Method("Burst", &UIConfetti::Burst);
  }

 private:
  struct Piece {
    Engine::Ref<Engine::Image> image;
    Engine::Vector2 position{0, 0};
    Engine::Vector2 velocity{0, 0};
    float flutter = 0;
    float phase = 0;
    float age = 0;
    Engine::Color color;
  };
  void Place(Piece& piece) const;

  std::vector<Piece> pieces_;
};
