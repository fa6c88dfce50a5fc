// Pixel buffers as the game sees them: image slots painted on the processor (lines and points in
// colour A of the draw state, sprite frames stamped from another slot), plus the screenshot, the
// screen copy and the window size. The pixel work lives in TOLVSys_buffers.cpp.
#include "TOLVCore.h"
#include "TOLVSys.h"

// Colour A of the draw state (numbered from 1): alpha, red, green, blue.
static constexpr int kAlphaA = 1, kRedA = 2, kGreenA = 3, kBlueA = 4;

void TOLVCore::CreateBuffer(int slot, int size) { ASys.Buffer_Create(slot, size); }

void TOLVCore::BufferCLS(int slot) { ASys.Buffer_Fill(slot, 0, 0, 0, 0); }

void TOLVCore::BufferFill(int slot, int r, int g, int b, int a) { ASys.Buffer_Fill(slot, r, g, b, a); }

void TOLVCore::BufferLine(int slot, float x1, float y1, float x2, float y2) {
  const float* d = ASys.DrawSet;
  ASys.Buffer_Line(slot, x1, y1, x2, y2, int(d[kRedA]), int(d[kGreenA]), int(d[kBlueA]),
                   int(d[kAlphaA]));
}

void TOLVCore::BufferPlot(int slot, float x, float y) {
  const float* d = ASys.DrawSet;
  ASys.Buffer_Plot(slot, x, y, int(d[kRedA]), int(d[kGreenA]), int(d[kBlueA]), int(d[kAlphaA]));
}

void TOLVCore::BufferTile(int dst, int src, float x, float y, int frame) {
  ASys.Buffer_Tile(dst, src, x, y, frame);
}

void TOLVCore::TakeScreenshot() { ASys.Screenshot(); }

void TOLVCore::CopyBuffer() { ASys.GrabBuffer(); }

void TOLVCore::SetWindow(int w, int h) { ASys.SetScreen(w, h); }
