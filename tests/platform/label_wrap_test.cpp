#include "fixture.h"

#include <sstream>

using namespace vp;

namespace {
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]";
  return s;
}
std::u32string utf32(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}
}  // namespace

// Korean wraps at its spaces, at every box width: each line is whole words,
// unless a single word is wider than the box and has to be cut.
TEST_F(PlatformTest, KoreanWrapsAtSpacesAndCutsOnlyAWordTooWideForTheLine) {
  const char* texts[] = {
      "게임을 종료하시겠습니까? 진행 중인 게임입니다.",
      "링이 부족합니다. 상점에서 링을 구입하세요!",
      "Vellumor의 토너먼트에 오신 것을 환영합니다.",
  };
  for (const char* t : texts) {
    const std::vector<std::string> all = words(t);
    for (float width = 60; width <= 400; width += 10) {
      Label* l = Label::createWithSystemFont(t, "Arial", 24, Size(width, 0));
      float widest = 0;
      for (const auto& w : all)
        widest = std::max(widest, Label::createWithSystemFont(w, "Arial", 24)->getContentSize().width);
      if (widest > width) continue;  // a cut word is allowed here
      std::vector<std::string> got;
      for (const auto& line : l->getLines())
        for (const auto& w : words(line)) got.push_back(w);
      EXPECT_EQ(got, all) << t << " at " << width << ": " << joined(l->getLines());
    }
  }
  // One word wider than the line is cut rather than spilling out of the box.
  Label* cut = Label::createWithSystemFont("가나다라마바사아자차카타파하", "Arial", 24, Size(100, 0));
  EXPECT_GE(cut->getLines().size(), 2u) << joined(cut->getLines());
}

// Japanese breaks between any two characters, but a line never begins with
// closing punctuation or a small kana, and never ends with an opening bracket.
TEST_F(PlatformTest, JapaneseKeepsClosingMarksOffTheStartAndOpeningOnesOffTheEnd) {
  const char* texts[] = {
      "ゲームを終了しますか？「はい」を押すと、ゲームは終わります。",
      "リングが足りません。（ショップで買えます）ちょっと待ってください！",
      "記録を保存しました。「記録」から再生できます!",
  };
  const std::u32string closing =
      U"、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ),.!?:;";
  const std::u32string opening = U"「『（［｛〔〈《【([{";
  for (const char* t : texts) {
    for (float width = 100; width <= 400; width += 6) {  // no unit is wider than four marks
      Label* l = Label::createWithSystemFont(t, "Arial", 24, Size(width, 0));
      const auto& lines = l->getLines();
      std::string back;
      for (const auto& line : lines) back += line;
      EXPECT_EQ(back, t) << width;  // nothing lost or doubled
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string u = utf32(lines[i]);
        ASSERT_FALSE(u.empty()) << t << " at " << width;
        if (i > 0) {
          EXPECT_EQ(closing.find(u.front()), std::u32string::npos) << width << ": " << joined(lines);
        }
        if (i + 1 < lines.size()) {
          EXPECT_EQ(opening.find(u.back()), std::u32string::npos) << width << ": " << joined(lines);
        }
      }
    }
  }
}
