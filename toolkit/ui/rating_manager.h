#pragma once
// The store-rating opener.
//
//   RatingConf         — per platform, the address of the store's rating page (configuration)
//   RatingManager      — OpenRating: opens the first entry of the running platform through
//                        Engine::Platform::OpenURL (http and https only, never a shell);
//                        TryOpenRating: the same through the scene's instance, if any

#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/reflect.h"
#include "toolkit/pooling/unique_instance.h"

namespace Engine {
template <>
struct EnumNames<Platform::RuntimePlatform> {
  static std::vector<std::pair<std::string_view, Platform::RuntimePlatform>> Names() {
    return Platform::RuntimePlatformNames();
  }
};
}  // namespace Engine

namespace Vorn::Toolkit {

struct RatingPlatformConf {
  Engine::Platform::RuntimePlatform platform = Engine::Platform::RuntimePlatform::Android;
  std::string ratingUrl;

  static void Reflect(Engine::Fields<RatingPlatformConf>& f) {
    f.Field("platform", &RatingPlatformConf::platform).Field("ratingUrl", &RatingPlatformConf::ratingUrl);
  }
};

class RatingConf : public Engine::Asset {
 public:
  std::vector<RatingPlatformConf> platformsConf;

  static void Reflect(Engine::Fields<RatingConf>& f) { f.Field("platformsConf", &RatingConf::platformsConf); }
};

class RatingManager : public UniqueInstance<RatingManager> {
 public:
  Engine::Ref<RatingConf> conf;

  bool OpenRating();
  static void TryOpenRating();

  static void Reflect(Engine::Fields<RatingManager>& f) {
    f.Field("conf", &RatingManager::conf).Method("OpenRating", &RatingManager::OpenRating);
  }
};

}  // namespace Vorn::Toolkit
