/*
 * Throws and animates a reusable set of paper pieces. Burst fills the set up to count and gives
 * each piece fresh random motion, Update moves the active ones and hides them at the end of their
 * lifetime, and Place writes a piece's state to its image.
 */
#include "ui/ui_confetti.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
}

void UIConfetti::Burst() {
  // Comes before the prefab check, so the glow plays even with no pieces to throw.
  if (Engine::Animator* glow = burstAnimator.Get()) glow->SetTrigger("Burst");
  if (!piecePrefab) return;
  // The set grows when count is raised but doesn't shrink when it is lowered.
  while (pieces_.size() < static_cast<std::size_t>(std::max(count, 0))) {
    Engine::Image& copy = Scene().Instantiate(*piecePrefab, &Transform());
    pieces_.push_back(Piece{&copy});
  }
  for (Piece& piece : pieces_) {
    Engine::Image* image = piece.image.Get();
    if (!image) continue;
    // 90 degrees is straight up; a spread of 70 gives angles from 20 to 160.
    const float angle = (90 + Engine::Random::Range(-spreadDegrees, spreadDegrees)) * kDegreesToRadians;
    const float speed = Engine::Random::Range(speedRange.x, speedRange.y);
    piece.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    piece.flutter = Engine::Random::Range(flutterRange.x, flutterRange.y);
    piece.phase = Engine::Random::Range(0.0f, 6.2831853f);
    piece.age = 0;
    piece.position = {0, 0};
    piece.color =
        colors.empty()
            ? image->color
            : colors[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(colors.size())))];
    if (auto* rect = image->GetComponent<Engine::RectTransform>()) {
      const float side = Engine::Random::Range(sizeRange.x, sizeRange.y);
      rect->SetSizeDelta({side, side * 0.55f});
    }
    image->GameObject().SetActive(true);
    // Placed at once, so a reused piece doesn't show at its last landing spot until the next
    // Update.
    Place(piece);
  }
}

void UIConfetti::Update() {
  const float dt = Engine::Time::DeltaTime();
  for (Piece& piece : pieces_) {
    Engine::Image* image = piece.image.Get();
    if (!image || !image->GameObject().ActiveSelf()) continue;
    piece.age += dt;
    if (piece.age >= lifetime) {
      image->GameObject().SetActive(false);
      continue;
    }
    piece.velocity.y -= gravity * dt;
    // Exponential decay makes the slowing independent of frame rate: with drag 2, one step of 0.5
    // s and two of 0.25 s both leave e^-1, about 37%, of the speed.
    piece.velocity = piece.velocity * std::exp(-drag * dt);
    piece.position = piece.position + piece.velocity * dt;
    Place(piece);
  }
}

// The piece at its position, flipping and fading with its age.
void UIConfetti::Place(Piece& piece) const {
  // Callers must have checked that the image still exists.
  Engine::Image& image = *piece.image.Get();
  const float t = piece.age;
  if (auto* rect = image.GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(piece.position);
  const float flip = std::cos(piece.phase + piece.flutter * 6.2831853f * t);
  // The floor of 0.15 keeps a piece seen edge-on from vanishing.
  image.Transform().SetLocalScale({std::max(std::fabs(flip), 0.15f), 1, 1});
  const float fadeStart = lifetime * (1 - std::clamp(fadeShare, 0.0f, 1.0f));
  // With lifetime 2.2 and fadeShare 0.3 the fade starts at 1.54 s and is at half by 1.87 s. The
  // second test avoids dividing by zero when fadeShare is 0.
  const float fade =
      t <= fadeStart || lifetime <= fadeStart ? 1 : 1 - (t - fadeStart) / (lifetime - fadeStart);
  Engine::Color c = piece.color;
  // Scales the alpha stored at the burst, not the image's current one, so the fade doesn't
  // compound from frame to frame.
  c.a *= std::clamp(fade, 0.0f, 1.0f);
  image.color = c;
}

int32_t UIConfetti::Flying() const {
  int32_t n = 0;
  for (const Piece& piece : pieces_)
    if (const Engine::Image* image = piece.image.Get()) n += image->GameObject().ActiveSelf() ? 1 : 0;
  return n;
}
