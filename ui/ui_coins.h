#pragma once
// UICoins: the coin balance of the HUD, and the coins that fly to it when some are won.
//
//   Setup(app)                — shows the balance at once and follows it; pops the coins of
//                               every award of app's game
//   RefreshCurrency()         — the balance counter rolls to the saved balance
//   OnWinCurrency(count, from) — pops the award's coins one after another at the award's place
//                               and flies them to currencyTargetPos
//
// Coins of one award pop dt apart (minPoppinCoinDT, shortened so the award takes at most
// maxPoppingCoinGroupDuration), each after the coins still pending from earlier awards. The
// balance never counts coins one by one: the saved balance changes with the whole award and
// the counter rolls there by itself.
//
// An award pops at most maxPoppingCoinsPerAward coins, whatever its size (0 pops none): a few
// dozen coins read as "a lot", while one sequence per coin of a big award would stall the
// game. The interval is worked out from the coins popped, so a capped award still spreads its
// coins over the group's duration.

#include <cstdint>

#include "app/app_controller.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/fx/sfx.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_move_to_target.h"

class UICoins : public Engine::Component {
 public:
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> coinsCounter;
  Engine::Ref<Vorn::Toolkit::UI::UIMoveToTarget> poppingCurrencyPrefab;
  Engine::Ref<Engine::RectTransform> currencyTargetPos;
  Engine::Ref<Engine::Transform> poppingCont;
  float minPoppinCoinDT = 0.1f;
  float maxPoppingCoinGroupDuration = 0.5f;
  Engine::Vector3 maxPoppingCoinGroupDelta{0, 0, 0};
  Vorn::Toolkit::SFX collectCoinSFX;
  Vorn::Toolkit::SFX collectCoinDoneSFX;
  int32_t maxPoppingCoinsPerAward = 30;
  Engine::Ref<AppController> appController;
  float nextPoppingCoinMinTime = 0;

  void Setup(AppController& app);
  void RefreshCurrency();
  void OnWinCurrency(int32_t count, Engine::Transform* from);

  static void Reflect(Engine::Fields<UICoins>& f) {
    f.Field("coinsCounter", &UICoins::coinsCounter)
        .Field("poppingCurrencyPrefab", &UICoins::poppingCurrencyPrefab)
        .Field("currencyTargetPos", &UICoins::currencyTargetPos)
        .Field("poppingCont", &UICoins::poppingCont)
        .Field("minPoppinCoinDT", &UICoins::minPoppinCoinDT)
        .Field("maxPoppingCoinGroupDuration", &UICoins::maxPoppingCoinGroupDuration)
        .Field("maxPoppingCoinGroupDelta", &UICoins::maxPoppingCoinGroupDelta)
        .Field("collectCoinSFX", &UICoins::collectCoinSFX)
        .Field("collectCoinDoneSFX", &UICoins::collectCoinDoneSFX)
        .Field("maxPoppingCoinsPerAward", &UICoins::maxPoppingCoinsPerAward,
               Engine::DesignerLimits::kFlyingCoins);
  }

 private:
  Engine::Coroutine PopCoin(float delay, Engine::Ref<Engine::Transform> from, Engine::Vector3 offset);
  void OnCoinLanded(Vorn::Toolkit::UI::UIMoveToTarget& coin);
};
