#include <sys/stat.h>

#include "fixture.h"

using namespace vp;

namespace {
std::vector<int> tagsOf(const Node* n) {
  std::vector<int> v;
  for (const Node* c : n->getChildren()) v.push_back(c->getTag());
  return v;
}
}  // namespace

TEST_F(PlatformTest, ChildrenDrawByZThenByArrival) {
  Node* root = Node::create();
  struct {
    int z, tag;
  } adds[] = {{5, 1}, {0, 2}, {5, 3}, {-1, 4}, {0, 5}};
  for (auto a : adds) root->addChild(Node::create(), a.z, a.tag);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 2, 5, 1, 3}));

  // Reordering moves a child behind the others of its new z.
  root->reorderChild(root->getChildByTag(1), 0);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 2, 5, 1, 3}));
  root->reorderChild(root->getChildByTag(4), 9);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 5, 1, 3, 4}));
}

TEST_F(PlatformTest, TagLookupFindsTheFirstAndRemovalReleases) {
  Layer* layer = runLayerScene();
  Node* first = Node::create();
  Node* second = Node::create();
  layer->addChild(first, 1, 7);
  layer->addChild(second, 0, 7);               // drawn first, but added later
  AutoreleasePool::instance().drain();         // a frame's end: parents hold the only references
  EXPECT_EQ(layer->getChildByTag(7), second);  // first in drawing order
  EXPECT_EQ(layer->getChildByTag(8), nullptr);
  second->retain();
  layer->removeChildByTag(7);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_FALSE(second->isRunning());
  EXPECT_EQ(second->getReferenceCount(), 1u);  // only ours is left
  second->release();
  EXPECT_EQ(layer->getChildByTag(7), first);
  layer->removeChildByTag(99);  // nothing there: nothing happens
  EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(PlatformTest, WorldPositionsFollowAnchorScaleAndRotation) {
  makeImage("box.png", 100, 50, Color4B::WHITE);
  Layer* layer = runLayerScene();
  Sprite* popup = Sprite::create("box.png");
  popup->setPosition(320, 480);  // centre of the screen
  layer->addChild(popup);
  Node* child = Node::create();
  // Offsets inside a popup are from its centre: half its size plus the offset.
  child->setPosition(50 + 10, 25 - 5);
  popup->addChild(child);
  struct Case {
    float scale, rotation;
    Vec2 expect;
  } cases[] = {
      {1, 0, {330, 475}}, {2, 0, {340, 470}}, {1, 90, {315, 470}},  // clockwise: right becomes down
  };
  for (const auto& c : cases) {
    popup->setScale(c.scale);
    popup->setRotation(c.rotation);
    const Vec2 w = child->getWorldPosition();
    EXPECT_NEAR(w.x, c.expect.x, 1e-3) << c.scale << " " << c.rotation;
    EXPECT_NEAR(w.y, c.expect.y, 1e-3) << c.scale << " " << c.rotation;
    const Vec2 back = popup->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 60, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
  }
}

TEST_F(PlatformTest, MissingOrUnsafeResourcesGiveEmptySpritesAndAreRecorded) {
  makeImage("ok.png", 4, 4, Color4B::BLACK);
  Sprite* ok = Sprite::create("ok.png");
  EXPECT_EQ(ok->getContentSize(), Size(4, 4));
  for (const char* name : {"nope.png", "../ok.png", "/etc/passwd", ""}) {
    Sprite* s = Sprite::create(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->getTexture(), nullptr) << name;
    EXPECT_EQ(s->getContentSize(), Size::ZERO) << name;
  }
  const auto& missing = FileUtils::getInstance()->missingFiles();
  EXPECT_EQ(missing, (std::vector<std::string>{"nope.png", "../ok.png", "/etc/passwd", ""}));
  // A texture rectangle cuts the image and sets the size.
  Sprite* half = Sprite::create("ok.png", Rect(0, 2, 4, 2));
  EXPECT_EQ(half->getContentSize(), Size(4, 2));
}

TEST_F(PlatformTest, WritableFolderIsCreatedAndEndsWithASlash) {
  FileUtils* fu = FileUtils::getInstance();
  const std::string old = fu->getWritablePath();
  const auto want = dir / "data" / "deeper";
  ASSERT_TRUE(fu->setWritablePath(want.string()));
  EXPECT_TRUE(std::filesystem::is_directory(want));
  EXPECT_EQ(fu->getWritablePath(), want.string() + "/");
  // Private from the start, whatever the umask lets through.
  const mode_t mask = ::umask(0);
  const auto mine = dir / "data" / "mine";
  ASSERT_TRUE(fu->setWritablePath(mine.string() + "/"));
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // A folder that cannot be made leaves the old one in place.
  EXPECT_FALSE(fu->setWritablePath("/proc/no-such-place/x"));
  EXPECT_EQ(fu->getWritablePath(), mine.string() + "/");
  fu->setWritablePath(old);
}
