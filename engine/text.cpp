#include "engine/text.h"

namespace Engine {

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  ++revision_;
}

void Text::Reflect(Fields<Text>& f) {
  f.Field("text", &Text::text_)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText);
}

}  // namespace Engine
