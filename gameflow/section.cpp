#include "gameflow/section.h"

void Section::Reflect(Engine::Fields<Section>& f) {
  f.Field("difficulty", &Section::difficulty)
      .Field("canMirrorX", &Section::canMirrorX)
      .Field("canMirrorZ", &Section::canMirrorZ)
      .Field("startPos", &Section::startPos);
}
