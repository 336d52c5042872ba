#pragma once
// The crowd's figure: a generated mesh that reads as a little person from the game's camera,
// a rounded body under a head, built as one surface of revolution plus a sphere.
//
//   MeshPrimitives::Figure(segments) — 1 unit tall, standing on the origin, 0.5 across at the
//                                      hips, head of diameter 0.36 on top
//   MeshPrimitives::CoarseFigure(segments, headRings) — the same outline from fewer segments
//                                      round and fewer rings up, for where facets never show:
//                                      the sun's depth map and characters a few pixels tall
//   MeshPrimitives::TinyFigure()     — body and head as one outline four segments round, for
//                                      characters a pixel or three tall: their colour and size
//                                      show, nothing of their shape
//
// Templates name it "figure" like any other primitive. The sizes are what the crowd template's
// scale is written for: a scale of 0.6 gives characters 0.3 across, under a third of the ball.

#include "engine/mesh_primitives.h"

namespace Engine::MeshPrimitives {

MeshData Figure(int segments = 12);
MeshData CoarseFigure(int segments = 8, int headRings = 3);
MeshData TinyFigure();

}  // namespace Engine::MeshPrimitives
