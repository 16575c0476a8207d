// A canvas for one window: local coordinates in, screen pixels out, confined to a clip rectangle.
#pragma once

#include "win32/driver.h"

namespace win32::core {

class NullCanvas : public Canvas {
 public:
  void Fill(const RECT&, Tone) override {}
  void Text(int, int, std::string_view, Tone) override {}
  void Frame(const RECT&, FrameStyle, Tone) override {}
  void FocusMark(const RECT&) override {}
  void Caret(int, int) override {}
};

class ClipCanvas : public Canvas {
 public:
  ClipCanvas(Canvas* base, POINT origin, RECT clip, HWND owner)
      : base_(base), origin_(origin), clip_(clip), owner_(owner) {}

  void Fill(const RECT& rect, Tone tone) override;
  void Text(int x, int y, std::string_view text, Tone tone) override;
  void Frame(const RECT& rect, FrameStyle style, Tone tone) override;
  void FocusMark(const RECT& rect) override;
  void Caret(int x, int y) override;
  void HideCaret() override;
  void SetClip(const RECT& clip) override;
  void ResetClip() override;
  SIZE MeasureText(std::string_view text) override;
  void PushButton(const RECT& rect, std::string_view label, const ButtonLook& look) override;
  void MarkButton(const RECT& rect, std::string_view label, const MarkLook& look) override;
  void GroupBox(const RECT& rect, std::string_view caption, bool disabled) override;
  void FieldBackground(const RECT& rect, bool disabled) override;
  void EditText(const RECT& rect, std::string_view shown, const EditLook& look) override;
  POINT EditCaretAt(const RECT& rect, std::string_view shown, size_t at) override;
  void ListRow(const RECT& rect, std::string_view text, const RowLook& look) override;
  void ScrollBar(const RECT& rect, const ScrollLook& look) override;
  void WindowFrame(const RECT& rect, std::string_view title, const FrameLook& look) override;
  void StopIcon(int x, int y) override;

  // The device context's text colour (SetTextColor): what DrawTextA draws in.
  Tone TextTone() const { return textTone_; }
  COLORREF TextColor() const { return textColor_; }
  void SetTextColor(COLORREF color, Tone tone) {
    textColor_ = color;
    textTone_ = tone;
  }

 private:
  // Runs one drawing call on the base canvas inside the clip.
  template <typename Draw>
  void Clipped(Draw draw) {
    if (!Begin()) return;
    draw(*base_);
    End();
  }
  RECT Place(const RECT& r) const;
  bool Begin();
  void End();

  Canvas* base_;
  POINT origin_;
  RECT clip_;        // screen pixels
  RECT narrowed_{};  // a further clip the painter asked for, screen pixels
  bool hasNarrowed_ = false;
  HWND owner_;
  COLORREF textColor_ = 0;
  Tone textTone_ = Tone::Window;
};

}  // namespace win32::core
