// The generated content: every name the game asks for exists, fixed sizes are
// exact, the boards line up with the touch grid, sounds are real Ogg Vorbis.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRes = VELLUMOR_RES_DIR;
const std::string kSource = VELLUMOR_SOURCE_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::set<std::string>& manifest() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    std::istringstream in(readFile(kRes + "/manifest.txt"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.insert(line);
    return out;
  }();
  return names;
}

struct PngSize {
  int w = -1, h = -1;
};

PngSize pngSize(const std::string& name) {
  const std::string b = readFile(kRes + "/" + name);
  static const std::string sig("\x89PNG\r\n\x1a\n", 8);
  if (b.size() < 24 || b.compare(0, 8, sig) != 0 || b.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](std::size_t o) {
    return int((uint8_t(b[o]) << 24) | (uint8_t(b[o + 1]) << 16) | (uint8_t(b[o + 2]) << 8) | uint8_t(b[o + 3]));
  };
  return {be32(16), be32(20)};
}

// An RGBA copy of a generated image, for looking at pixels.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
  double lum(int x, int y) const {
    const uint8_t* p = at(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
};

Pixels load(const std::string& name) {
  Pixels px;
  SDL_Surface* s = IMG_Load((kRes + "/" + name).c_str());
  if (!s) return px;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!c) return px;
  px.w = c->w;
  px.h = c->h;
  px.rgba.resize(std::size_t(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(c->pixels) + std::size_t(y) * c->pitch, std::size_t(c->w) * 4,
        &px.rgba[std::size_t(y) * c->w * 4]);
  SDL_FreeSurface(c);
  return px;
}

std::vector<std::string> localised(const std::string& usPath) {
  std::vector<std::string> out;
  for (const char* lang : {"us", "kr", "jp"}) {
    std::string p = usPath;
    p.replace(p.find("/us/"), 4, std::string("/") + lang + "/");
    out.push_back(p);
  }
  return out;
}

// ---------------------------------------------------------------- scanning the game's code

// String literals of C++ source, comments skipped. `gaps`, when given, receives
// the source text between each literal and the one before it.
std::vector<std::string> stringLiterals(const std::string& src, std::vector<std::string>* gaps = nullptr) {
  std::vector<std::string> out;
  std::size_t lastEnd = 0;
  std::size_t i = 0;
  while (i < src.size()) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (src[i] == '\'') {
      // character literal (or a digit separator): skip to its end on this line
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != '\'' && src[j] != '\n') j += (src[j] == '\\') ? 2 : 1;
      i = j + 1;
    } else if (src[i] == '"') {
      std::string lit;
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != '"') {
        if (src[j] == '\\' && j + 1 < src.size()) {
          lit += src[j];
          ++j;
        }
        lit += src[j];
        ++j;
      }
      out.push_back(lit);
      if (gaps) gaps->push_back(src.substr(lastEnd, i - lastEnd));
      i = j + 1;
      lastEnd = i;
    } else {
      ++i;
    }
  }
  return out;
}

const std::set<std::string> kContentFolders = {"menu", "game", "wait", "tournament", "shop", "replay", "practice",
    "setting", "help", "attend", "id", "more", "logo", "photo", "board", "chessman", "snd", "fonts"};

// The numbers each %d of a known name takes, as the game uses them.
const std::map<std::string, std::vector<std::pair<int, int>>> kRanges = {
    {"chessman/%d_%d.png", {{1, 16}, {1, 6}}},
    {"board/board%d.png", {{1, 6}}},
    {"photo/p%d.png", {{0, 16}}},
    {"wait/trophy%d.png", {{1, 20}}},
    {"practice/num%d.png", {{1, 5}}},
    {"shop/chess%d.png", {{1, 8}}},
    {"shop/board%d.png", {{1, 6}}},
    {"replay/bt_gibo%d.png", {{1, 6}}},
    {"game/us/menu%d.png", {{1, 3}}},
    {"game/us/item%d.png", {{1, 3}}},
    {"menu/us/menu%d.png", {{1, 5}, {7, 7}}},
    {"tournament/line%d.png", {{1, 3}}},
    {"tournament/line%d_1.png", {{1, 3}}},
};

bool isContentName(const std::string& lit) {
  if (!lit.ends_with(".png") && !lit.ends_with(".ogg") && !lit.ends_with(".ttf")) return false;
  const auto slash = lit.find('/');
  return slash != std::string::npos && kContentFolders.count(lit.substr(0, slash)) > 0;
}

// The same path in the "us" folder.
std::string toUs(std::string p) {
  for (const char* other : {"/kr/", "/jp/"})
    if (const auto at = p.find(other); at != std::string::npos) p.replace(at, 4, "/us/");
  return p;
}

// "%02d" and the like become plain "%d".
std::string plainD(const std::string& p) {
  std::string out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%') {
      std::size_t j = i + 1;
      while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
      if (j < p.size() && p[j] == 'd') {
        out += "%d";
        i = j;
        continue;
      }
    }
    out += p[i];
  }
  return out;
}

// printf-style pattern against a name: "%d" takes one or more digits, "%s" one or
// more characters other than '/'.
bool matchesPattern(const std::string& p, const std::string& n, std::size_t i = 0, std::size_t j = 0) {
  if (i == p.size()) return j == n.size();
  if (p.compare(i, 2, "%d") == 0 || p.compare(i, 2, "%s") == 0) {
    const bool digits = p[i + 1] == 'd';
    std::size_t k = j;
    while (k < n.size() && (digits ? (n[k] >= '0' && n[k] <= '9') : n[k] != '/')) {
      ++k;
      if (matchesPattern(p, n, i + 2, k)) return true;
    }
    return false;
  }
  return j < n.size() && p[i] == n[j] && matchesPattern(p, n, i + 1, j + 1);
}

// Every concrete file a literal stands for: language folders, then %d ranges.
// An empty result with `unresolved` set means a %d pattern of unknown range.
std::vector<std::string> expand(const std::string& lit, bool& unresolved) {
  unresolved = false;
  std::vector<std::string> base;
  if (lit.find("/%s/") != std::string::npos) {
    for (const char* lang : {"us", "kr", "jp"}) {
      std::string p = lit;
      p.replace(p.find("/%s/"), 4, std::string("/") + lang + "/");
      base.push_back(p);
    }
  } else if (lit.find("/us/") != std::string::npos || lit.find("/kr/") != std::string::npos ||
             lit.find("/jp/") != std::string::npos) {
    const std::string us = toUs(lit);
    base = localised(us);
  } else {
    base.push_back(lit);
  }
  std::vector<std::string> out;
  for (const auto& b : base) {
    if (b.find('%') == std::string::npos) {
      out.push_back(b);
      continue;
    }
    const std::string key = plainD(toUs(b));
    const auto r = kRanges.find(key);
    if (r == kRanges.end()) {
      unresolved = true;
      return {};
    }
    // substitute one %d at a time over its range
    std::vector<std::string> cur{plainD(b)};
    std::size_t slot = 0;
    std::vector<std::pair<int, int>> ranges = r->second;
    // menu%d with two separate ranges (1..5 and 7) is one %d taking both
    bool oneSlot = std::count(key.begin(), key.end(), '%') == 1;
    for (; !cur.empty() && cur.front().find("%d") != std::string::npos; ++slot) {
      std::vector<std::string> next;
      for (const auto& c : cur) {
        const auto pos = c.find("%d");
        auto add = [&](int lo, int hi) {
          for (int v = lo; v <= hi; ++v) next.push_back(c.substr(0, pos) + std::to_string(v) + c.substr(pos + 2));
        };
        if (oneSlot)
          for (const auto& [lo, hi] : ranges) add(lo, hi);
        else add(ranges[slot].first, ranges[slot].second);
      }
      cur = next;
    }
    out.insert(out.end(), cur.begin(), cur.end());
  }
  return out;
}

// The content names a source asks for: whole literals ("game/popx.png") and the
// two literals of a localising helper call ("game", "menu.png"), which stand for
// the file in each language folder ("game/us/menu.png", ...).
std::vector<std::string> requestedNames(const std::string& src) {
  std::vector<std::string> gaps;
  const auto lits = stringLiterals(src, &gaps);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lits.size(); ++i) {
    if (isContentName(lits[i])) out.push_back(lits[i]);
    if (i == 0 || !kContentFolders.count(lits[i - 1]) || lits[i].find('/') != std::string::npos ||
        !(lits[i].ends_with(".png")))
      continue;
    const std::string& gap = gaps[i];
    if (gap.find_first_not_of(" \t\r\n,") != std::string::npos || gap.find(',') == std::string::npos) continue;
    // only a helper that picks the language folder: localised(...), langPath(...)
    std::string before = gaps[i - 1];
    while (!before.empty() && (before.back() == ' ' || before.back() == '(')) before.pop_back();
    std::size_t k = before.size();
    while (k > 0 && (std::isalnum(static_cast<unsigned char>(before[k - 1])) || before[k - 1] == '_')) --k;
    std::string fn = before.substr(k);
    std::transform(fn.begin(), fn.end(), fn.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (fn.find("local") != std::string::npos || fn.find("lang") != std::string::npos)
      out.push_back(lits[i - 1] + "/us/" + lits[i]);
  }
  return out;
}

std::vector<fs::path> gameSources() {
  std::vector<fs::path> files;
  for (const char* dir : {"core", "engine", "ui", "match", "menus", "records", "shop", "profile", "app", "bridge"}) {
    const fs::path root = fs::path(kSource) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const auto ext = e.path().extension();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".hpp")) files.push_back(e.path());
    }
  }
  return files;
}

}  // namespace

TEST(AssetManifest, EveryListedFileExistsWithItsFormat) {
  ASSERT_FALSE(manifest().empty()) << "no manifest in " << kRes;
  for (const auto& name : manifest()) {
    SCOPED_TRACE(name);
    const std::string b = readFile(kRes + "/" + name);
    ASSERT_GT(b.size(), 16u);
    if (name.ends_with(".png")) {
      EXPECT_GT(pngSize(name).w, 0);
    } else if (name.ends_with(".ogg")) {
      EXPECT_EQ(b.compare(0, 4, "OggS"), 0);
      EXPECT_NE(b.find("\x01vorbis"), std::string::npos);
    } else if (name.ends_with(".ttf")) {
      const std::string tag = b.substr(0, 4);
      EXPECT_TRUE(tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf");
    } else {
      ADD_FAILURE() << "unexpected kind of file";
    }
  }
}

// Each localised image exists in the three language folders, with its own words.
TEST(AssetManifest, LocalisedImagesDifferByLanguage) {
  int localisedCount = 0;
  for (const auto& name : manifest()) {
    if (name.find("/us/") == std::string::npos) continue;
    ++localisedCount;
    const auto names = localised(name);
    for (const auto& n : names) EXPECT_EQ(manifest().count(n), 1u) << n;
    const std::string us = readFile(kRes + "/" + names[0]);
    EXPECT_NE(us, readFile(kRes + "/" + names[1])) << names[1] << " is the English image";
    EXPECT_NE(us, readFile(kRes + "/" + names[2])) << names[2] << " is the English image";
    const PngSize a = pngSize(names[0]), b = pngSize(names[1]), c = pngSize(names[2]);
    EXPECT_TRUE(a.w == b.w && a.h == b.h && a.w == c.w && a.h == c.h) << name << ": sizes differ by language";
  }
  EXPECT_GT(localisedCount, 0);
}

// Portraits, trophies, boards, chess sets, buttons: every image is its own picture.
TEST(AssetManifest, NoTwoImagesAreTheSame) {
  std::map<std::string, std::string> seen;
  for (const auto& name : manifest()) {
    if (!name.ends_with(".png")) continue;
    const auto [it, fresh] = seen.emplace(readFile(kRes + "/" + name), name);
    EXPECT_TRUE(fresh) << name << " is the same image as " << it->second;
  }
}

TEST(AssetScan, FindsAndExpandsContentNamesInSource) {
  const std::string src = R"(
        // "menu/comment_only.png" in a comment is not a request
        auto a = Sprite::create("game/popx.png");
        snprintf(buf, n, "chessman/%d_%d.png", 2 * set + 1, t);
        std::string b = std::string("game/") + lang + "/menu.png";  // a fragment
        playEffect("snd/move.ogg"); char q = '"'; auto c = "wait/us/start.png";
        auto d = "photo/p%d.png"; auto e = "not/content.png";
        auto f = localised("shop", "bt_buy.png"); auto g = pick("game", x, "item.png");
        auto h = join("menu", "popup_x.png");
    )";
  std::vector<std::string> names;
  for (const auto& lit : requestedNames(src)) {
    bool unresolved = false;
    for (const auto& n : expand(lit, unresolved)) names.push_back(n);
    EXPECT_FALSE(unresolved) << lit;
  }
  const std::set<std::string> got(names.begin(), names.end());
  EXPECT_EQ(got.count("menu/comment_only.png"), 0u);
  EXPECT_EQ(got.count("game/popx.png"), 1u);
  EXPECT_EQ(got.count("chessman/1_1.png"), 1u);
  EXPECT_EQ(got.count("chessman/16_6.png"), 1u);
  EXPECT_EQ(got.count("chessman/17_1.png"), 0u);
  EXPECT_EQ(got.count("snd/move.ogg"), 1u);
  EXPECT_EQ(got.count("wait/kr/start.png"), 1u);
  EXPECT_EQ(got.count("wait/jp/start.png"), 1u);
  EXPECT_EQ(got.count("photo/p0.png"), 1u);
  EXPECT_EQ(got.count("photo/p16.png"), 1u);
  EXPECT_EQ(got.count("not/content.png"), 0u);
  EXPECT_EQ(got.count("shop/us/bt_buy.png"), 1u);
  EXPECT_EQ(got.count("shop/jp/bt_buy.png"), 1u);
  EXPECT_EQ(got.count("game/us/item.png"), 0u) << "only adjacent folder and file literals pair up";
  EXPECT_EQ(got.count("menu/us/popup_x.png"), 0u) << "only a language helper makes a localised name";
  EXPECT_EQ(got.size(), 1u + 96u + 1u + 3u + 17u + 3u);
  EXPECT_TRUE(matchesPattern("setting/%s%d.png", "setting/kr2.png"));
  EXPECT_TRUE(matchesPattern("shop/%s/tab%d_s.png", "shop/jp/tab3_s.png"));
  EXPECT_FALSE(matchesPattern("shop/%s/tab%d_s.png", "shop/jp/tab3.png"));
  EXPECT_FALSE(matchesPattern("photo/p%d.png", "photo/px.png"));
  EXPECT_FALSE(matchesPattern("menu/%s.png", "menu/us/help.png"));
}

// Every content file named in the game's code is generated. New source files are
// picked up as they appear. A pattern whose ranges are not known here must at
// least match some generated name (%d: digits, %s: one path segment's letters).
TEST(AssetManifest, HoldsEveryNameTheGameCodeAsksFor) {
  for (const auto& file : gameSources()) {
    for (const auto& lit : requestedNames(readFile(file.string()))) {
      bool unresolved = false;
      const auto names = expand(lit, unresolved);
      if (unresolved) {
        const auto hit = std::find_if(manifest().begin(), manifest().end(),
            [&](const std::string& n) { return matchesPattern(plainD(lit), n); });
        EXPECT_NE(hit, manifest().end()) << file << " asks for " << lit << ", which matches no content";
      }
      for (const auto& n : names) EXPECT_EQ(manifest().count(n), 1u) << file << " asks for " << n;
    }
  }
}

TEST(AssetSizes, FixedSizesAreExact) {
  struct Want {
    std::string name;
    int w, h;
  };
  // whole-file sizes: halves stacked (w, 2h), side by side (2w, h), three frames (w, 3h)
  std::vector<Want> want = {
      {"wait/back.png", 152, 158},
      {"game/popx.png", 164, 81},
      {"menu/ok.png", 168, 148},
      {"more/more.png", 190, 148},
      {"tournament/us/giveup.png", 152, 158},
      {"practice/num1.png", 111, 220},
      {"practice/num5.png", 111, 220},
      {"help/arrow1.png", 154, 85},
      {"help/arrow2.png", 154, 85},
      {"replay/bt_gibo1.png", 101, 118},
      {"replay/bt_gibo2.png", 101, 118},
      {"replay/bt_gibo3.png", 127, 118},
      {"replay/bt_gibo4.png", 101, 118},
      {"replay/bt_gibo5.png", 102, 118},
      {"replay/bt_gibo6.png", 110, 118},
      {"game/die.png", 70, 70},
  };
  const std::vector<Want> perLanguage = {
      {"wait/us/start.png", 270, 261},
      {"game/us/menu.png", 215, 116},
      {"game/us/item.png", 215, 116},
      {"game/us/menu1.png", 190, 166},
      {"game/us/menu2.png", 190, 166},
      {"game/us/menu3.png", 190, 166},
      {"game/us/item1.png", 176, 146},
      {"game/us/item2.png", 176, 146},
      {"game/us/item3.png", 176, 146},
      {"game/us/save.png", 168, 148},
      {"tournament/us/play.png", 453, 154},
      {"replay/us/play.png", 118, 178},
      {"replay/us/save.png", 118, 178},
      {"shop/us/preview.png", 140, 130},
      {"shop/us/bt_buy.png", 237, 204},
      {"shop/us/bt_use.png", 237, 204},
      {"id/us/set.png", 181, 182},
  };
  for (const auto& p : perLanguage)
    for (const auto& n : localised(p.name)) want.push_back({n, p.w, p.h});
  // piece images: exactly the texture rectangle of their set (white, black widths; heights)
  const int W[8][6] = {{62, 62, 61, 61, 63, 49}, {62, 62, 61, 61, 63, 49}, {66, 66, 66, 67, 67, 58},
      {77, 68, 68, 68, 68, 67}, {62, 62, 61, 61, 63, 49}, {68, 64, 65, 72, 72, 64}, {82, 72, 62, 78, 70, 67},
      {61, 60, 60, 60, 64, 50}};
  const int WBlack3[6] = {77, 68, 69, 68, 68, 68};
  const int H[8][6] = {{131, 117, 104, 120, 112, 88}, {131, 117, 104, 120, 112, 88}, {117, 104, 103, 104, 104, 90},
      {77, 68, 68, 68, 68, 68}, {131, 117, 104, 120, 112, 88}, {132, 121, 121, 127, 130, 118},
      {128, 126, 112, 142, 139, 88}, {130, 114, 105, 119, 112, 86}};
  for (int set = 0; set < 8; ++set)
    for (int black = 0; black < 2; ++black)
      for (int t = 0; t < 6; ++t)
        want.push_back({"chessman/" + std::to_string(2 * set + 1 + black) + "_" + std::to_string(t + 1) + ".png",
            (set == 3 && black) ? WBlack3[t] : W[set][t], H[set][t]});
  for (const auto& w : want) {
    const PngSize s = pngSize(w.name);
    EXPECT_EQ(s.w, w.w) << w.name;
    EXPECT_EQ(s.h, w.h) << w.name;
  }
}

// Containers are large enough for what the screens put in them at their offsets
// (offsets from the container's centre, y up; a child may overhang by `slack`).
TEST(AssetLayout, ContainersHoldTheirContent) {
  struct Case {
    std::string container;
    std::string child;  // an image, or "" for a box of w x h
    int w, h;           // the child's look (0, 0: the whole image)
    int x, y;
    int slack;
  };
  const std::vector<Case> cases = {
      {"menu/popup.png", "menu/ok.png", 168, 74, 0, -160, 0},
      {"menu/popup.png", "menu/ok.png", 168, 74, -100, -140, 0},
      {"menu/popup.png", "more/more.png", 190, 74, 100, -140, 0},
      {"menu/popup.png", "game/us/save.png", 168, 74, 0, -163, 0},
      {"menu/popup.png", "game/us/menu1.png", 190, 83, 0, 140, 0},
      {"menu/popup.png", "game/us/menu3.png", 190, 83, 0, -70, 0},
      {"menu/popup.png", "game/win.png", 0, 0, 0, 0, 0},
      {"menu/popup.png", "game/win.png", 0, 0, 0, 50, 0},
      {"menu/popup.png", "game/popx.png", 82, 81, 230, 200, 45},
      {"menu/popup.png", "wait/shop.png", 0, 0, 200, -160, 20},
      {"menu/popup.png", "menu/us/popup_multi.png", 0, 0, -145, 85, 0},
      {"menu/popup.png", "menu/popup_out.png", 0, 0, 145, -85, 0},
      {"menu/us/with_google.png", "menu/withgoogle_signin.png", 216, 76, -140, -250, 0},
      {"game/popup.png", "", 4 * 110 + 3 * 5, 160, 0, 0, 0},
      {"game/popup.png", "", 300, 30, 0, 160, 0},
      {"game/item_pop.png", "game/us/item1.png", 176, 73, -220, 0, 0},
      {"game/item_pop.png", "game/us/item3.png", 176, 73, 140, 0, 0},
      {"game/item_pop.png", "game/popx.png", 82, 81, 274, 40, 45},
      {"game/pop_back.png", "game/clock.png", 0, 0, 24, 30, 0},
      {"game/pop_back.png", "game/timeout.png", 0, 0, 0, -72, 0},
      {"game/pop_back.png", "game/checkmate.png", 0, 0, 0, 0, 0},
      {"game/1p_box1.png", "photo/p1.png", 0, 0, -112, 10, 0},
      {"game/2p_box1.png", "photo/p1.png", 0, 0, 112, 10, 0},
      {"game/1p_box1.png", "", 24, 20, -33 + 44 * 4, 20, 0},
      {"game/2p_box1.png", "", 24, 20, -115, 20, 0},
      {"game/time1.png", "", 30, 26, 62, 0, 0},
      {"game/time2.png", "", 110, 26, 0, 0, 0},
      {"shop/popup.png", "chessman/13_4.png", 0, 0, 120, 50, 0},
      {"shop/popup.png", "chessman/14_4.png", 0, 0, 120, -100, 0},
      {"shop/popup.png", "chessman/13_1.png", 0, 0, -200, 50, 0},
      {"shop/exp_pop.png", "", 520, 84, 0, -30, 0},
      {"wait/frame1.png", "photo/p1.png", 0, 0, -243, -16, 0},
      {"wait/frame1.png", "shop/myring.png", 0, 0, 180, 70, 0},
      {"wait/box.png", "wait/trophy1.png", 0, 0, 0, 0, 0},
      {"wait/box.png", "wait/star.png", 0, 0, -56 + 28 * 4, -84, 0},
      {"wait/box.png", "wait/ing.png", 0, 0, 0, 100, 20},
      {"tournament/info.png", "photo/p1.png", 0, 0, -77, 29, 0},
      {"tournament/champion.png", "wait/trophy1.png", 0, 0, -13, 90, 0},
      {"tournament/champion.png", "photo/p1.png", 0, 0, -13, -56, 0},
      {"practice/practice.png", "practice/num1.png", 111, 110, -224, 75, 0},
      {"practice/practice.png", "practice/num5.png", 111, 110, 224, 75, 0},
      {"practice/practice.png", "practice/check.png", 0, 0, 179, -132, 0},
      {"replay/note.png", "replay/us/play.png", 118, 89, 172, 8, 0},
      {"setting/setting.png", "setting/us1.png", 0, 0, -190, -235, 0},
      {"setting/setting.png", "setting/jp1.png", 0, 0, 190, -235, 0},
      {"setting/setting.png", "setting/sliderTrack.png", 0, 0, 0, 90, 0},
      {"id/popup.png", "id/us/set.png", 181, 91, 0, -170, 0},
      {"id/popup.png", "help/arrow1.png", 77, 85, -136, 105, 0},
      {"id/popup.png", "photo/p1.png", 0, 0, 0, 104, 0},
      {"id/popup.png", "", 332, 68, 49, 13, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.container + " <- " + (c.child.empty() ? std::string("text") : c.child));
    const PngSize box = pngSize(c.container);
    ASSERT_GT(box.w, 0);
    int w = c.w, h = c.h;
    if (!c.child.empty() && w == 0) {
      const PngSize s = pngSize(c.child);
      w = s.w;
      h = s.h;
    }
    ASSERT_GT(w, 0);
    EXPECT_LE(std::abs(c.x) + w / 2.0, box.w / 2.0 + c.slack);
    EXPECT_LE(std::abs(c.y) + h / 2.0, box.h / 2.0 + c.slack);
  }
  // the promotion frame holds the queen, rook, bishop and knight of every set
  const PngSize frame = pngSize("game/prom_frame.png");
  for (int file = 1; file <= 16; ++file)
    for (int t = 2; t <= 5; ++t) {
      const std::string name = "chessman/" + std::to_string(file) + "_" + std::to_string(t) + ".png";
      const PngSize s = pngSize(name);
      EXPECT_LT(s.w, frame.w) << name;
      EXPECT_LT(s.h, frame.h) << name;
    }
  // the help panel: five tiles side by side hold the arrows at (+-236, -312) of the middle one
  const PngSize tile = pngSize("help/help_popup.png");
  EXPECT_GE(5 * tile.w, 2 * (236 + 77 / 2));
  EXPECT_GE(tile.h / 2, 312 + 85 / 2);
  // and side by side they show no seam: each tile's right edge matches its left edge
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  const Pixels help = load("help/help_popup.png");
  ASSERT_GT(help.w, 1);
  double seam = 0;
  for (int y = 0; y < help.h; ++y) seam += std::abs(help.lum(0, y) - help.lum(help.w - 1, y));
  EXPECT_LT(seam / help.h, 0.5);
}

namespace {
// sRGB to the relative luminance of accessibility guidelines (0 black .. 1 white).
double relLum(const uint8_t* p) {
  auto lin = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct PieceFile {
  int set, file, kind;  // kind 0..5 king..pawn
  std::string name;
  bool black() const { return file % 2 == 0; }
  double y() const { return set == 3 ? 265 : 290; }  // the sprite's centre above the row's line
};
std::vector<PieceFile> pieceFiles() {
  std::vector<PieceFile> out;
  for (int file = 1; file <= 16; ++file)
    for (int t = 1; t <= 6; ++t)
      out.push_back(
          {(file - 1) / 2, file, t - 1, "chessman/" + std::to_string(file) + "_" + std::to_string(t) + ".png"});
  return out;
}
struct Ink {
  int x0, y0, x1, y1;  // inclusive, in image pixels
};
// Opaque, and at least r pixels from anything transparent.
bool insideBy(const Pixels& px, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= px.w || v >= px.h || px.at(u, v)[3] < 128) return false;
    }
  return true;
}
Ink inkBox(const Pixels& px) {
  Ink b{px.w, px.h, -1, -1};
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x)
      if (px.at(x, y)[3] > 64) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}
}  // namespace

// A figure stands in its own square: centred, its foot low in the square, at
// most 18 points into the square above (its rows span 74 points, 230..304),
// and narrow enough to leave a gap to the figures in the next columns (73 apart).
TEST(AssetPieces, FiguresKeepToTheirSquare) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  for (const PieceFile& f : pieceFiles()) {
    SCOPED_TRACE(f.name);
    const Pixels px = load(f.name);
    ASSERT_GT(px.w, 0);
    const Ink b = inkBox(px);
    ASSERT_GE(b.x1, 0) << "empty image";
    const double top = f.y() + px.h / 2.0 - b.y0, foot = f.y() + px.h / 2.0 - (b.y1 + 1);
    EXPECT_LE(top, 304.0 + 18.0) << "overhangs the square above";
    EXPECT_GE(foot, 226.0) << "the piece stands below its square";
    EXPECT_LE(foot, 250.0) << "the piece floats above its square";
    EXPECT_GE(top - foot, 45.0) << "too small to read";
    EXPECT_LE(b.x1 - b.x0 + 1, 64) << "touches its neighbours";
    EXPECT_GE(b.x1 - b.x0 + 1, 40) << "too narrow to read";
    EXPECT_LE(std::abs((b.x0 + b.x1 + 1) - px.w), 3) << "not centred";
  }
}

// Every figure's rim (its outermost opaque pixels) contrasts at least 3 : 1
// with both square colours of all six boards, for both sides: the contrast
// accessibility guidelines ask of graphics, so every piece shows on every square.
// The default set's black figures read so on the dark squares by their whole
// body too (its mean luminance), not only by the rim: that is the set a new
// player sees, and a grey body on a grey square reads as a hole.
TEST(AssetPieces, RimsContrastWithBothSquaresOfEveryBoard) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  // each board's two square colours: the mean colour inside its 32 squares of each
  double square[6][2];
  for (int b = 0; b < 6; ++b) {
    const Pixels px = load("board/board" + std::to_string(b + 1) + ".png");
    ASSERT_GT(px.w, 0);
    double sum[2][3] = {};
    long n[2] = {};
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const int x0 = int(std::lround(px.w / 2.0 - 291 + 73 * c)), y0 = int(std::lround(px.h / 2.0 - 316 + 74 * r));
        for (int y = y0 + 4; y < y0 + 70; ++y)
          for (int x = x0 + 4; x < x0 + 69; ++x, ++n[(r + c) % 2])
            for (int k = 0; k < 3; ++k) sum[(r + c) % 2][k] += px.at(x, y)[k];
      }
    for (int dark = 0; dark < 2; ++dark) {
      const uint8_t mean[3] = {uint8_t(sum[dark][0] / n[dark]), uint8_t(sum[dark][1] / n[dark]),
          uint8_t(sum[dark][2] / n[dark])};
      square[b][dark] = relLum(mean);
    }
  }
  for (const PieceFile& f : pieceFiles()) {
    SCOPED_TRACE(f.name);
    const Pixels px = load(f.name);
    ASSERT_GT(px.w, 0);
    auto clear = [&](int x, int y) { return x < 0 || y < 0 || x >= px.w || y >= px.h || px.at(x, y)[3] < 128; };
    std::vector<double> rim;
    double body = 0;
    long bodyPixels = 0;
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x) {
        if (px.at(x, y)[3] < 250) continue;
        bool edge = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) edge = edge || clear(x + dx, y + dy);
        if (edge) rim.push_back(relLum(px.at(x, y)));
        else if (insideBy(px, x, y, 3)) {
          body += relLum(px.at(x, y));
          ++bodyPixels;
        }
      }
    ASSERT_GT(rim.size(), 60u);
    for (int b = 0; b < 6; ++b)
      for (int dark = 0; dark < 2; ++dark) {
        const auto low =
            std::count_if(rim.begin(), rim.end(), [&](double l) { return contrast(l, square[b][dark]) < 3.0; });
        EXPECT_EQ(low, 0) << "board " << b + 1 << (dark ? " dark" : " light") << " square: " << low << " of "
                          << rim.size() << " rim pixels below 3 : 1";
      }
    if (f.set != 0 || !f.black()) continue;
    ASSERT_GT(bodyPixels, 500);
    const double mean = body / bodyPixels;
    for (int b = 0; b < 6; ++b)
      EXPECT_GE(contrast(mean, square[b][1]), 3.0) << "board " << b + 1 << " dark square: the body";
  }
}

// Within a set and side no two kinds share an outline: laid on their square,
// the two figures differ over at least an eighth of what they cover together.
// The wooden tiles are one shape, read by the sign burnt into each: there the
// signs are compared.
TEST(AssetPieces, TheSixKindsDifferInOutline) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  const int W = 100, H = 170;  // a canvas round the sprite's centre
  for (int file = 1; file <= 16; ++file) {
    const int set = (file - 1) / 2;
    std::vector<std::vector<bool>> masks;
    for (int t = 1; t <= 6; ++t) {
      const Pixels px = load("chessman/" + std::to_string(file) + "_" + std::to_string(t) + ".png");
      ASSERT_GT(px.w, 0);
      std::vector<double> lums;
      for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x)
          if (px.at(x, y)[3] > 200) lums.push_back(px.lum(x, y));
      std::nth_element(lums.begin(), lums.begin() + lums.size() / 2, lums.end());
      const double face = lums.empty() ? 0 : lums[lums.size() / 2];
      std::vector<bool> m(W * H, false);
      for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
          const bool in = set == 3 ? insideBy(px, x, y, 7) && std::abs(px.lum(x, y) - face) > 70 : px.at(x, y)[3] > 128;
          const int cx = x - px.w / 2 + W / 2, cy = y - px.h / 2 + H / 2;
          if (in && cx >= 0 && cy >= 0 && cx < W && cy < H) m[cy * W + cx] = true;
        }
      masks.push_back(m);
    }
    static const char* kinds[] = {"king", "queen", "rook", "bishop", "knight", "pawn"};
    for (int a = 0; a < 6; ++a)
      for (int b = a + 1; b < 6; ++b) {
        long both = 0, either = 0;
        for (int i = 0; i < W * H; ++i) {
          both += masks[a][i] && masks[b][i];
          either += masks[a][i] || masks[b][i];
        }
        ASSERT_GT(either, 0);
        EXPECT_GE(double(either - both) / either, 1.0 / 8)
            << double(either - both) / either << "chess set " << set << (file % 2 ? " white " : " black ") << kinds[a]
            << " and " << kinds[b];
      }
  }
}

// The danger marker warns without hiding the square: a ring round the edge,
// the middle nearly clear.
TEST(AssetPieces, TheDangerMarkerIsARingThatLeavesTheSquareReadable) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  const Pixels px = load("game/die.png");
  ASSERT_EQ(px.w, 70);
  double middle = 0, ring = 0, red = 0;
  int nMiddle = 0, nRing = 0;
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) {
      const double r = std::hypot(x + 0.5 - 35, y + 0.5 - 35);
      const uint8_t* p = px.at(x, y);
      if (r < 20) {
        middle += p[3];
        ++nMiddle;
      } else if (r > 26 && r < 30) {
        ring += p[3];
        red += p[0] > 2 * p[1] && p[0] > 150 ? 1 : 0;
        ++nRing;
      }
    }
  EXPECT_LT(middle / nMiddle, 40.0) << "the middle of the square is covered";
  EXPECT_GT(ring / nRing, 200.0) << "no ring round the edge";
  EXPECT_GT(red / nRing, 0.5) << "the ring is not red";
}

// The two sides of every set are told apart at a glance: the light side is
// clearly lighter (inside the rim, which is near black on both).
TEST(AssetPieces, LightSideIsClearlyLighterInEverySet) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  auto meanLum = [&](int file) {
    double sum = 0, n = 0;
    for (int t = 1; t <= 6; ++t) {
      const Pixels px = load("chessman/" + std::to_string(file) + "_" + std::to_string(t) + ".png");
      for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x)
          if (px.at(x, y)[3] > 200 && insideBy(px, x, y, 3)) {
            sum += px.lum(x, y);
            n += 1;
          }
    }
    return n > 0 ? sum / n : -1.0;
  };
  for (int set = 0; set < 8; ++set) {
    const double light = meanLum(2 * set + 1), dark = meanLum(2 * set + 2);
    EXPECT_GT(light - dark, 35.0) << "set " << set << ": " << light << " vs " << dark;
  }
}

// The 8 x 8 squares lie exactly under the touch rectangles when the board is drawn
// centred at (cx, cy - 12): column c from x = -291 + 73c, row r from y = 304 - 74r down.
TEST(AssetBoards, SquaresLineUpWithTheTouchGrid) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  for (int b = 1; b <= 6; ++b) {
    const std::string name = "board/board" + std::to_string(b) + ".png";
    SCOPED_TRACE(name);
    const Pixels px = load(name);
    ASSERT_GT(px.w, 0);
    // design point (x, y) relative to the screen centre -> pixel of the board image
    auto pxX = [&](double x) { return int(std::lround(px.w / 2.0 + x)); };
    auto pxY = [&](double y) { return int(std::lround(px.h / 2.0 - (y + 12))); };
    ASSERT_GE(pxX(-291), 0);
    ASSERT_LE(pxX(-291 + 8 * 73), px.w);
    ASSERT_GE(pxY(304), 0);
    ASSERT_LE(pxY(304 - 8 * 74), px.h);
    auto patch = [&](int r, int c) {
      double sum = 0;
      int n = 0;
      const int cx = pxX(-291 + 73 * c + 36.5), cy = pxY(304 - 74 * r - 37);
      for (int y = cy - 15; y <= cy + 15; ++y)
        for (int x = cx - 15; x <= cx + 15; ++x, ++n) sum += px.lum(x, y);
      return sum / n;
    };
    double light = 0, dark = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) ((r + c) % 2 == 0 ? light : dark) += patch(r, c) / 32;
    // the top-left square is light, as a1 is dark for white at the bottom
    ASSERT_GT(light - dark, 40.0);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const double v = patch(r, c);
        if ((r + c) % 2 == 0) EXPECT_GT(v, (light + dark) / 2) << "square " << r << "," << c;
        else EXPECT_LT(v, (light + dark) / 2) << "square " << r << "," << c;
      }
    // the colour changes exactly on each inner boundary, not a pixel before or after
    const double step = (light - dark) * 0.5;
    for (int k = 1; k < 8; ++k) {
      const int bx = pxX(-291 + 73 * k), by = pxY(304 - 74 * k);
      double across = 0, beforeX = 0, beforeY = 0, acrossY = 0;
      int n = 0;
      for (int r = 0; r < 8; ++r)
        for (int t = -20; t <= 20; ++t, ++n) {
          const int y = pxY(304 - 74 * r - 37) + t;
          across += std::abs(px.lum(bx, y) - px.lum(bx - 1, y));
          beforeX += std::abs(px.lum(bx - 1, y) - px.lum(bx - 2, y));
          const int x = pxX(-291 + 73 * r + 36.5) + t;
          acrossY += std::abs(px.lum(x, by) - px.lum(x, by - 1));
          beforeY += std::abs(px.lum(x, by - 1) - px.lum(x, by - 2));
        }
      EXPECT_GT(across / n, step) << "column boundary " << k;
      EXPECT_LT(beforeX / n, step) << "column boundary " << k;
      EXPECT_GT(acrossY / n, step) << "row boundary " << k;
      EXPECT_LT(beforeY / n, step) << "row boundary " << k;
    }
  }
}

namespace {
struct OggInfo {
  long rate = 0;
  double seconds = -1;
};

OggInfo oggInfo(const std::string& name) {
  const std::string b = readFile(kRes + "/" + name);
  OggInfo info;
  const auto id = b.find("\x01vorbis");
  if (id == std::string::npos || id + 16 > b.size()) return info;
  info.rate = long(uint8_t(b[id + 12])) | (long(uint8_t(b[id + 13])) << 8) | (long(uint8_t(b[id + 14])) << 16);
  const auto last = b.rfind("OggS");
  if (last == std::string::npos || last + 14 > b.size() || info.rate <= 0) return info;
  uint64_t granule = 0;
  for (int i = 7; i >= 0; --i) granule = (granule << 8) | uint8_t(b[last + 6 + i]);
  info.seconds = double(granule) / double(info.rate);
  return info;
}
}  // namespace

TEST(AssetSounds, EffectsAreShortAndDistinctTunesLoopLongEnough) {
  const std::vector<std::string> effects = {"buy", "castling", "check", "checkmate", "enpassant", "move", "promotion",
      "select", "select_4", "stalemate", "win"};
  std::set<std::string> contents;
  for (const auto& e : effects) {
    const std::string name = "snd/" + e + ".ogg";
    SCOPED_TRACE(name);
    const OggInfo info = oggInfo(name);
    EXPECT_GT(info.seconds, 0.04);
    EXPECT_LT(info.seconds, 3.0);
    contents.insert(readFile(kRes + "/" + name));
  }
  EXPECT_EQ(contents.size(), effects.size()) << "two effects are the same sound";
  for (const char* tune : {"snd/main_bgm.ogg", "snd/play_bgm.ogg"}) {
    const OggInfo info = oggInfo(tune);
    EXPECT_GE(info.seconds, 20.0) << tune;
    EXPECT_LT(info.seconds, 120.0) << tune;
  }
}

// The audio engine the game uses decodes every sound: effects as chunks, tunes as music.
TEST(AssetSounds, TheMixerDecodesEverySound) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Mix_Init(MIX_INIT_OGG);
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  for (const auto& name : manifest()) {
    if (!name.ends_with(".ogg")) continue;
    const std::string path = kRes + "/" + name;
    if (name.ends_with("_bgm.ogg")) {
      Mix_Music* m = Mix_LoadMUS(path.c_str());
      EXPECT_NE(m, nullptr) << name << ": " << Mix_GetError();
      if (m) Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = Mix_LoadWAV(path.c_str());
      EXPECT_NE(c, nullptr) << name << ": " << Mix_GetError();
      if (c) {
        EXPECT_GT(c->alen, 1000u) << name;
        Mix_FreeChunk(c);
      }
    }
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Every Korean and Japanese character of the game's texts can be drawn by the
// game's fonts: "fonts/arial.ttf" for Latin, "fonts/cjk.ttf" for the rest.
TEST(AssetFonts, GameTextsHaveEveryGlyph) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* latin = TTF_OpenFont((kRes + "/fonts/arial.ttf").c_str(), 24);
  TTF_Font* cjk = TTF_OpenFont((kRes + "/fonts/cjk.ttf").c_str(), 24);
  ASSERT_NE(latin, nullptr);
  ASSERT_NE(cjk, nullptr);
  std::vector<std::string> texts = {"게임을 종료하시겠습니까?",
      "로그인을 하셔야 멀티플레이,\n친구초대, 리더보드, 업적을", "ゲームを終了しますか?",
      "ネットワークの連結が非常に不安定です", "賞金%dリングゲット!", "출석 보상", "체스의날 전국 체스왕 선발대회",
      "Would you like to play chess again?"};
  for (const auto& file : gameSources())
    for (const auto& lit : stringLiterals(readFile(file.string()))) texts.push_back(lit);
  std::set<char32_t> missing;
  for (const auto& t : texts) {
    for (std::size_t i = 0; i < t.size();) {
      const unsigned char c = t[i];
      const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
      char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
      for (int k = 1; k < len && i + k < t.size(); ++k) cp = (cp << 6) | (uint8_t(t[i + k]) & 0x3F);
      i += len;
      if (cp < 0x20 || cp == 0xFE0F || cp == 0x200B) continue;
      if (!TTF_GlyphIsProvided32(latin, cp) && !TTF_GlyphIsProvided32(cjk, cp)) missing.insert(cp);
    }
  }
  std::ostringstream list;
  for (char32_t cp : missing) list << std::hex << "U+" << uint32_t(cp) << " ";
  EXPECT_TRUE(missing.empty()) << "no glyph for " << list.str();
  TTF_CloseFont(latin);
  TTF_CloseFont(cjk);
  TTF_Quit();
}
