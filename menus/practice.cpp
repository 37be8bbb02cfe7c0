#include "menus/practice.h"

#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/ui.h"

namespace {
constexpr float kSideStep = 245;
constexpr float kHalfArea = 34;

bool inArea(const vp::Vec2& p, float cx, float cy) {
    return std::fabs(p.x - cx) <= kHalfArea && std::fabs(p.y - cy) <= kHalfArea;
}
}  // namespace

Practice::~Practice() {
    vp::EventDispatcher* d = vp::Director::getInstance()->getEventDispatcher();
    if (m_pKeyListener) d->removeEventListener(m_pKeyListener);
    if (m_pTouchListener) d->removeEventListener(m_pTouchListener);
}

vp::Scene* Practice::createScene() {
    vp::Scene* scene = vp::Scene::create();
    scene->addChild(Practice::create());
    return scene;
}

bool Practice::init() {
    if (!Layer::init()) return false;
    vp::Director* d = vp::Director::getInstance();
    mWinSize = d->getVisibleSize();
    origin = d->getVisibleOrigin();
    const vp::Vec2 c = ui::centre();
    // A side other than 0 or 1 (a stale value) shows as the first mover's side.
    if (m_nSelectedStone != 1) m_nSelectedStone = 0;
    if (m_nPracticeDiff < 0 || m_nPracticeDiff > 4) m_nPracticeDiff = 0;

    vp::Sprite* bg = vp::Sprite::create("menu/menu_bg.png");
    bg->setPosition(c);
    addChild(bg);
    vp::MenuItem* back = ui::button("wait/back.png", vp::Rect(0, 0, 152, 79), vp::Rect(0, 79, 152, 79),
                                    [this](vp::Ref* r) { backCallback(r); });
    back->setPosition(c.x - 236, c.y + 438);
    addChild(ui::single(back), 1);

    vp::Sprite* panel = vp::Sprite::create("practice/practice.png");
    panel->setPosition(c.x, c.y + 70);
    addChild(panel);
    const vp::Size ps = panel->getContentSize();
    vp::Menu* diffs = vp::Menu::create();
    for (int i = 0; i < 5; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "practice/num%d.png", i + 1);
        m_pDiffItems[i] = ui::button(file, vp::Rect(0, 0, 111, 110), vp::Rect(0, 110, 111, 110),
                                     [this](vp::Ref* r) { practiceDiffCallback(r); });
        m_pDiffItems[i]->setTag(i);
        m_pDiffItems[i]->setPosition(ps.width / 2 - 224 + 112.0f * i, ps.height / 2 + 75);
        diffs->addChild(m_pDiffItems[i]);
    }
    panel->addChild(diffs, 1);
    m_pCheck = vp::Sprite::create("practice/check.png");
    ui::addAt(panel, m_pCheck, -66 + kSideStep * m_nSelectedStone, -132, 2);
    showDifficulty();

    const std::string start = ui::localised("wait/us/start.png");
    vp::MenuItem* startItem = vp::MenuItemSprite::create(ui::cut(start, vp::Rect(0, 87, 270, 87)),
                                                         ui::cut(start, vp::Rect(0, 174, 270, 87)),
                                                         ui::cut(start, vp::Rect(0, 0, 270, 87)),
                                                         [this](vp::Ref* r) { startCallback(r); });
    startItem->setPosition(c.x, c.y - 230);
    addChild(ui::single(startItem), 1);

    m_pKeyListener = vp::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](vp::KeyCode k, vp::Event* e) { onKeyReleased(k, e); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pKeyListener, this);
    m_pTouchListener = vp::EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](vp::Touch* t, vp::Event* e) { return onTouchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [](vp::Touch*, vp::Event*) {};
    m_pTouchListener->onTouchEnded = [this](vp::Touch* t, vp::Event* e) { onTouchEnded(t, e); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
    return true;
}

// The chosen difficulty keeps its selected look, as a radio button, also
// while a finger presses or leaves it.
void Practice::showDifficulty() {
    for (int i = 0; i < 5; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "practice/num%d.png", i + 1);
        auto* item = static_cast<vp::MenuItemSprite*>(m_pDiffItems[i]);
        const vp::Rect look = i == m_nPracticeDiff ? vp::Rect(0, 110, 111, 110) : vp::Rect(0, 0, 111, 110);
        item->setNormalImage(ui::cut(file, look));
    }
}

void Practice::practiceDiffCallback(vp::Ref* sender) {
    playEffect("snd/select.ogg");
    if (auto* n = dynamic_cast<vp::Node*>(sender)) m_nPracticeDiff = n->getTag();
    showDifficulty();
}

bool Practice::onTouchBegan(vp::Touch*, vp::Event*) { return true; }

void Practice::onTouchEnded(vp::Touch* touch, vp::Event*) {
    const vp::Vec2 p = touch->getLocation();
    const vp::Vec2 c = ui::centre();
    if (inArea(p, c.x - 66, c.y - 62)) {
        if (m_nSelectedStone == 1) {
            playEffect("snd/select.ogg");
            m_nSelectedStone = 0;
            m_pCheck->setPositionX(m_pCheck->getPositionX() - kSideStep);
        }
        return;
    }
    if (inArea(p, c.x + 179, c.y - 62) && m_nSelectedStone == 0) {
        playEffect("snd/select.ogg");
        m_nSelectedStone = 1;
        m_pCheck->setPositionX(m_pCheck->getPositionX() + kSideStep);
    }
}

void Practice::startCallback(vp::Ref*) {
    playEffect("snd/select.ogg");
    ex_bInitGame = 1;
    replaceSceneById(SceneId::ChessGame);
}

void Practice::backCallback(vp::Ref*) {
    playEffect("snd/select.ogg");
    replaceSceneById(SceneId::Title);
}

void Practice::onKeyReleased(vp::KeyCode key, vp::Event*) {
    if (key == vp::KeyCode::KEY_BACK) backCallback(nullptr);
}
