#include "ui/ui_coins.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/time.h"
#include "gameflow/core_controller.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/ui/ui_utils.h"

using Vorn::Toolkit::PoolsManager;
using Vorn::Toolkit::UI::UIMoveToTarget;

void UICoins::Setup(AppController& app) {
  appController = &app;
  RefreshCurrency();
  if (coinsCounter) coinsCounter->Init(app.GetCurrencies());
  app.onCurrenciesChanged.Add(this, &UICoins::RefreshCurrency);
  if (CoreController* core = app.coreGame.Get())
    core->currenciesController.onWinCurrencies.Add(this, &UICoins::OnWinCurrency);
}

void UICoins::RefreshCurrency() {
  AppController* app = appController.Get();
  if (app && coinsCounter) coinsCounter->SetTargetValue(app->GetCurrencies());
}

void UICoins::OnWinCurrency(int32_t count, Engine::Transform* from) {
  const int32_t popped = std::min(count, std::max(maxPoppingCoinsPerAward, 0));
  float dt = minPoppinCoinDT;
  if (popped > 1)
    dt = std::clamp(maxPoppingCoinGroupDuration / static_cast<float>(popped), 0.0f,
                    std::max(minPoppinCoinDT, 0.0f));

  const Engine::Vector3 d = maxPoppingCoinGroupDelta;
  Engine::Vector3 offset{0, 0, 0};
  const Engine::Ref<Engine::Transform> source = from;
  for (int32_t i = 0; i < popped; ++i) {
    const float now = Engine::Time::GameTime();
    const float delay = now < nextPoppingCoinMinTime ? nextPoppingCoinMinTime - now : 0;
    StartCoroutine(PopCoin(delay, source, offset));
    // Only the first coin sits on the award itself; the others scatter around it, all at one
    // depth in front of it.
    offset = {Engine::Random::Range(-d.x, d.x), Engine::Random::Range(-d.y, d.y), d.z};
    nextPoppingCoinMinTime = now + delay + dt;
  }
  collectCoinSFX.Play(&Transform());
}

Engine::Coroutine UICoins::PopCoin(float delay, Engine::Ref<Engine::Transform> from, Engine::Vector3 offset) {
  // Where the award happened, before whatever it was moves on or goes away.
  Engine::Vector3 pos = from ? from->Position() : Engine::Vector3{0, 0, 0};
  if (delay > 0) co_await Engine::WaitForSeconds{delay};

  UIMoveToTarget* coin =
      PoolsManager::InstantiatePrefab(poppingCurrencyPrefab.Get(), poppingCont.Get(),
                                      Engine::Vector3{0, 0, 0}, Engine::Math::Identity(), false);
  if (!coin) co_return;
  // Each coin bends its way to the balance a little differently.
  if (!coin->xCurve.keys.empty()) coin->xCurve.keys.back().inTangent = Engine::Random::Range(0.0f, 5.0f);
  pos += offset;
  if (auto* rect = coin->GetComponent<Engine::RectTransform>())
    Vorn::Toolkit::UI::UIUtils::AlignToWorldPosition(pos, *rect);
  coin->target = currencyTargetPos;

  // A pooled coin flies many times: what this pop listened for goes with its landing, so each
  // landing sounds once however often the coin was used before.
  coin->onMoveDone.RemoveAllOf(this);
  const Engine::Ref<UIMoveToTarget> landing = coin;
  coin->onMoveDone.Add(
      [this, landing] {
        if (UIMoveToTarget* landed = landing.Get()) OnCoinLanded(*landed);
      },
      this);
  coin->GameObject().SetActive(true);
  coin->StartMove();
}

void UICoins::OnCoinLanded(UIMoveToTarget& coin) {
  coin.onMoveDone.RemoveAllOf(this);
  collectCoinDoneSFX.Play(&Transform());
}
