/*
 * Places the panel and hands the score to its counter, if one is set.
 */
#include "toolkit/ui/ui_best_score_panel.h"

#include "engine/transform.h"

namespace Vorn::Toolkit::UI {

void UIBestScorePanel::Setup(const Engine::Vector3& position, int32_t score) {
  Transform().SetPosition(position);
  if (scoreCounter) scoreCounter->Init(score);
}

}  // namespace Vorn::Toolkit::UI
