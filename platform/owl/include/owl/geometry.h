// Rectangles, points and sizes: Win32's structures with a few helpers.
#pragma once

#include <windows.h>

class TPoint : public POINT {
 public:
  TPoint() : POINT{0, 0} {}
  TPoint(LONG x, LONG y) : POINT{x, y} {}
};

class TSize : public SIZE {
 public:
  TSize() : SIZE{0, 0} {}
  TSize(LONG cx, LONG cy) : SIZE{cx, cy} {}
};

class TRect : public RECT {
 public:
  TRect() : RECT{0, 0, 0, 0} {}
  TRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  TRect(const RECT& r) : RECT(r) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  TPoint TopLeft() const { return TPoint(left, top); }
  TSize Size() const { return TSize(Width(), Height()); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
