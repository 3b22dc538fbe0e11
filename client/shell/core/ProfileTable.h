// The profiler's table among a scene's developer texts: the shown node's
// children (ten at most) with their share of the parent and of the whole
// run, their time a frame and a call. Both scenes draw it the same way.
#pragma once
#include <cstddef>
#include <cstdint>

class IWinFont;
class ekProfileNode;

constexpr int kProfileTableTop = 130;

// Draws the table of `root` from (x, kProfileTableTop), a row every `line`
// pixels, into the font's current target. `frames` is the count the scene
// divides by (0 counts as 1); `text` is the scene's scratch line.
void DrawProfileTable(IWinFont& font, ekProfileNode& root, int x, int line, uint32_t frames, char* text,
                      size_t size);
