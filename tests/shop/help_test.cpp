// The help pages: the ring of pages, the languages and sizes, the way back,
// and every page's text laid out with the real fonts inside its box.
#include "shop_fixture.h"

using namespace vp;

namespace {

const Vec2 kPrev(-236, 10 - 312), kNext(236, 10 - 312), kBack(-236, 438);

class HelpTest : public ShopTest {
protected:
  Help* openHelp() {
    open(SceneId::Help);
    return running<Help>();
  }
  void tapAt(const Vec2& p) { driver_->tap(p.x, p.y); }
};

TEST_F(HelpTest, PagesTurnInARingBothWays) {
  Help* h = openHelp();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->m_pPageLabel->getString(), "1 / 6");
  EXPECT_EQ(h->m_pTextLabel->getString(), Help::strHelp_us(0));
  EXPECT_EQ(h->m_pTextLabel->getString().rfind("-Chess is one of the world's most popular games", 0), 0u);

  tapAt(kPrev);
  EXPECT_EQ(h->m_pPageLabel->getString(), "6 / 6");
  EXPECT_EQ(h->m_pTextLabel->getString(), Help::strHelp_us(5));
  tapAt(kNext);
  EXPECT_EQ(h->m_pPageLabel->getString(), "1 / 6");
  // Six pages forward come back to the first, through every page once.
  for (int page = 2; page <= 7; ++page) {
    tapAt(kNext);
    const int shown = (page - 1) % 6;
    EXPECT_EQ(h->m_pPageLabel->getString(), std::to_string(shown + 1) + " / 6");
    EXPECT_EQ(h->m_pTextLabel->getString(), Help::strHelp_us(shown));
  }
  for (int i = 0; i < 6; ++i) tapAt(kPrev);
  EXPECT_EQ(h->m_pPageLabel->getString(), "1 / 6");
  EXPECT_EQ(countEffects("snd/select.ogg"), 14);

  // A new visit starts on page 1 again.
  tapAt(kNext);
  h = openHelp();
  EXPECT_EQ(h->m_pPageLabel->getString(), "1 / 6");
}

TEST_F(HelpTest, EachLanguageShowsItsOwnPagesAtItsOwnSize) {
  struct Case {
    int country;
    float size;
    std::string (*page)(int);
  };
  for (const Case& c : {Case{0, 24, Help::strHelp_us}, Case{1, 30, Help::strHelp_kr}, Case{2, 30, Help::strHelp_jp},
           Case{5, 24, Help::strHelp_us}}) {
    SCOPED_TRACE(c.country);
    m_nCountry = c.country;
    Help* h = openHelp();
    EXPECT_EQ(h->m_pTextLabel->getString(), c.page(0));
    EXPECT_FLOAT_EQ(h->m_pTextLabel->getFontSize(), c.size);
    tapAt(kNext);
    EXPECT_EQ(h->m_pTextLabel->getString(), c.page(1));
    EXPECT_FLOAT_EQ(h->m_pTextLabel->getFontSize(), c.size);
  }
  // The language is read again on every turn of the page.
  m_nCountry = 0;
  Help* h = openHelp();
  m_nCountry = 2;
  tapAt(kNext);
  EXPECT_EQ(h->m_pTextLabel->getString(), Help::strHelp_jp(1));
  EXPECT_FLOAT_EQ(h->m_pTextLabel->getFontSize(), 30);
}

TEST_F(HelpTest, PageMappingAndTheCounter) {
  EXPECT_EQ(Help::strPage(0), "1 / 6");
  EXPECT_EQ(Help::strPage(4), "5 / 6");
  for (int page : {5, 6, -1, 100}) {
    EXPECT_EQ(Help::strPage(page), "6 / 6") << page;
    EXPECT_EQ(Help::strHelp_kr(page), Help::strHelp_kr(5)) << page;
  }
  EXPECT_EQ(Help::strHelp_kr(0).rfind("-체스(chess)는 가로와 세로가 각각 8줄씩 64칸으로", 0), 0u);
  EXPECT_EQ(Help::strHelp_jp(0).rfind("チェスは、2人で行うボードゲームの一種である。", 0), 0u);
  EXPECT_EQ(Help::strHelp_us(2).rfind("-The queen combines the power of the rook and bishop", 0), 0u);
}

TEST_F(HelpTest, BackReturnsToTheTitleOrTheInterruptedMatch) {
  struct Case {
    int oldState;
    bool key;
    const char* opens;
    unsigned char initGame;
  };
  for (const Case& c : {Case{0, false, "TitleStandIn", 1}, Case{6, false, "ChessGameStandIn", 0},
           Case{6, true, "ChessGameStandIn", 0}, Case{0, true, "TitleStandIn", 1}}) {
    SCOPED_TRACE(std::to_string(c.oldState) + (c.key ? " key" : " button"));
    m_nHelpOldState = c.oldState;
    ex_bInitGame = 1;
    openHelp();
    driver_->key("RETURN");  // only Back leaves
    driver_->frame();
    ASSERT_EQ(topName(), "Help");
    if (c.key) driver_->back();
    else tapAt(kBack);
    driver_->frame();
    EXPECT_EQ(topName(), c.opens);
    EXPECT_EQ(ex_bInitGame, c.initGame);
  }
}

// Each page as the scene draws it: the real fonts, the box's width, the
// page's size. Centred in the box, the text must stay on the parchment and
// clear of the arrows and the counter: 620 points of the box's 760.
TEST_F(HelpTest, EveryPageFitsItsBoxWithEveryGlyphDrawn) {
  constexpr float kRoom = 620;
  for (int country : {0, 1, 2}) {
    for (int page = 0; page < 6; ++page) {
      SCOPED_TRACE("language " + std::to_string(country) + " page " + std::to_string(page + 1));
      const std::string text = Help::pageText(country, page);
      Label* free = Label::createWithSystemFont(text, "Arial", Help::pageFontSize(country), Size(600, 0));
      EXPECT_EQ(free->missingGlyphCount(), 0);
      EXPECT_LE(free->getContentSize().height, kRoom);
      EXPECT_GT(free->getContentSize().height, 0);
    }
  }
}

}  // namespace
