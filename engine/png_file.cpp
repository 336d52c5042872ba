/*
 * Moves RGBA8 images between memory and PNG files through stb; a failure returns false with the
 * reason in error, which success leaves untouched.
 */
#include "engine/png_file.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  // Computed in size_t because int would overflow: 30000 x 30000 x 4 is 3.6 billion.
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
    error = "the image is empty or its pixels do not match its size";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return false;
  }
  image.width = width;
  image.height = height;
  // The 4 passed to stbi_load makes it expand every image to RGBA, so the size uses 4 and not
  // channels, which holds the file's own count.
  image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace Engine
