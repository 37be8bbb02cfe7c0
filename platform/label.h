// Text. The system font "Arial" and font files both fall back glyph by glyph
// to a CJK font, so Korean and Japanese text never shows missing-glyph boxes.
#pragma once
#include <string>
#include <vector>

#include "platform/node.h"

namespace vp {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
  // font: a system font name ("Arial") or a resource font file ("fonts/arial.ttf").
  // dimensions: Size::ZERO sizes the label to its text; a width wraps words
  // onto further lines; a height fixes the box (text aligned inside it).
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
      const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
      TextVAlignment v = TextVAlignment::TOP);
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
      const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
      TextVAlignment v = TextVAlignment::TOP);
  ~Label() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // The text colour (the node colour tints it further, white by default).
  void setTextColor(const Color4B& c);
  const Color4B& getTextColor() const { return textColor_; }
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return dimensions_; }
  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h);
  void setVerticalAlignment(TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  void setSystemFontSize(float size);
  float getFontSize() const { return fontSize_; }
  const std::string& getFontName() const { return font_; }
  void setFontName(const std::string& font);

  // Code points no font of the chain could draw (0 when every glyph was found).
  int missingGlyphCount() const { return missing_; }
  // The text as it was wrapped, one string per line.
  const std::vector<std::string>& getLines() const { return lines_; }

  void draw(Renderer& r, const Transform& world) override;
  void describe(std::string& out) const override;

protected:
  Label() = default;

private:
  void layout();

  std::string text_;
  std::string font_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::LEFT;
  TextVAlignment vAlign_ = TextVAlignment::TOP;
  Color4B textColor_ = Color4B::WHITE;
  int missing_ = 0;
  std::vector<std::string> lines_;
  Texture2D* rendered_ = nullptr;
  float renderScale_ = 1;
};

}  // namespace vp
