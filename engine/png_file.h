#pragma once
// PNG files: screenshots out, and back in for the tests that look at them.
//
//   WritePng(path, image, error) — writes an RGBA8 image (top row first); false with the reason
//   ReadPng(path, image, error)  — reads any PNG as RGBA8 (top row first)

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // four bytes a pixel, top row first
};

[[nodiscard]] bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
[[nodiscard]] bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);

}  // namespace Engine
