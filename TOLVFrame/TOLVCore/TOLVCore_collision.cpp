// 2-D collision tests. Rectangles are given by centre and full size; touching counts as
// colliding. Every test first marks CollideX/CollideY as unset (-3717); only a successful segment
// test leaves the intersection point there.
#include "TOLVCore.h"

// All tests are static and share only the CollideX/CollideY pair; the circle tests compare squared
// distances, so no square root is taken, and the rectangle tests turn each centre into left and
// top edges before comparing.
static constexpr float kNoPoint = -3717;

float TOLVCore::CollideX = kNoPoint;
float TOLVCore::CollideY = kNoPoint;

static void ClearPoint() {
  TOLVCore::CollideX = kNoPoint;
  TOLVCore::CollideY = kNoPoint;
}

static bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

int TOLVCore::Collide_Point_Circle(float px, float py, float cx, float cy, float r) {
  ClearPoint();
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

int TOLVCore::Collide_Circle_Circle(float x1, float y1, float r1, float x2, float y2, float r2) {
  ClearPoint();
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) <= (r1 + r2) * (r1 + r2);
}

int TOLVCore::Collide_Line_Line(float x1, float y1, float x2, float y2, float x3, float y3,
                                float x4, float y4) {
  ClearPoint();
  // d is the cross product of the two directions; 0 means parallel or collinear segments, which
  // report no hit even when they overlap.
  const float d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
  if (d == 0) return 0;
  const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
  const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
  // ua and ub are the fractions along each segment; for (0,0)-(2,2) against (0,2)-(2,0), d = -8
  // and ua = ub = 0.5, giving the point (1,1).
  if (!Within(ua, 0, 1) || !Within(ub, 0, 1)) return 0;
  CollideX = x1 + ua * (x2 - x1);
  CollideY = y1 + ua * (y2 - y1);
  return 1;
}

int TOLVCore::Collide_Rect_Rect(float x1, float y1, float w1, float h1, float x2, float y2,
                                float w2, float h2) {
  ClearPoint();
  const float l1 = x1 - w1 / 2, t1 = y1 - h1 / 2, l2 = x2 - w2 / 2, t2 = y2 - h2 / 2;
  return l2 + w2 >= l1 && l1 + w1 >= l2 && t2 + h2 >= t1 && t1 + h1 >= t2;
}

int TOLVCore::Collide_Rect_Rect_Complex(float x1, float y1, float w1, float h1, float x2,
                                        float y2, float w2, float h2) {
  ClearPoint();
  const float l1 = x1 - w1 / 2, r1 = l1 + w1, t1 = y1 - h1 / 2, b1 = t1 + h1;
  const float l2 = x2 - w2 / 2, r2 = l2 + w2, t2 = y2 - h2 / 2, b2 = t2 + h2;
  // This needs an edge of one rectangle inside the other on both axes, so a cross of 2x10 and 10x2
  // both centred at (0,0) returns 0, where Collide_Rect_Rect returns 1.
  const bool twoInOne = (Within(l2, l1, r1) || Within(r2, l1, r1)) &&
                        (Within(t2, t1, b1) || Within(b2, t1, b1));
  const bool oneInTwo = (Within(l1, l2, r2) || Within(r1, l2, r2)) &&
                        (Within(t1, t2, b2) || Within(b1, t2, b2));
  return twoInOne || oneInTwo;
}
