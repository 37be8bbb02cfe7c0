#include "platform/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "platform/director.h"
#include "platform/file_utils.h"
#include "platform/internal.h"
#include "platform/sprite.h"

namespace vp {

namespace {

const char* kLatinSystem = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
// Droid's fallback font lacks many Hangul syllables; Noto CJK has them all.
const char* kCjkSystem = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kCjkSmall = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* kLastResort = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool fileExists(const std::string& p) {
  struct stat st;
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool looksLikeFile(const std::string& font) {
  return font.size() > 4 && (font.ends_with(".ttf") || font.ends_with(".otf") || font.ends_with(".ttc"));
}

// One face per font file for the whole process, opened the first time a
// glyph is looked for in it and switched between sizes as labels need: every
// face of a large CJK font costs megabytes.
struct Face {
  std::string path;
  TTF_Font* font = nullptr;
  bool tried = false;
  int px = 0;
};

// Files with the same bytes are one face (the content's fonts are copies of
// system fonts that the chain also names). Size and the first and last 64 KiB
// tell them apart well enough for font files.
std::string fileIdentity(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string head(64 * 1024, '\0'), tail(64 * 1024, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  long size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size > long(tail.size()) && std::fseek(f, size - long(tail.size()), SEEK_SET) == 0)
    tail.resize(std::fread(tail.data(), 1, tail.size(), f));
  else tail.clear();
  std::fclose(f);
  return std::to_string(size) + ":" + std::to_string(std::hash<std::string>()(head)) + ":" +
         std::to_string(std::hash<std::string>()(tail));
}

Face* faceForFile(const std::string& path) {
  static auto* byPath = new std::map<std::string, Face*>();
  static auto* byIdentity = new std::map<std::string, Face*>();
  if (auto it = byPath->find(path); it != byPath->end()) return it->second;
  Face* face = nullptr;
  if (fileExists(path)) {
    const std::string id = fileIdentity(path);
    auto& same = (*byIdentity)[id.empty() ? path : id];
    if (!same) same = new Face{path};
    face = same;
  }
  (*byPath)[path] = face;
  return face;
}

// The face's font at px pixels, opening it on first use; nullptr if it cannot be read.
TTF_Font* sized(Face* face, int px) {
  if (!face->tried) {
    face->tried = true;
    if (TTF_WasInit() || TTF_Init() == 0) face->font = TTF_OpenFont(face->path.c_str(), px);
    face->px = px;
  }
  if (face->font && face->px != px && TTF_SetFontSize(face->font, px) == 0) face->px = px;
  return face->font;
}

std::string resource(const std::string& name) {
  FileUtils* fu = FileUtils::getInstance();
  return fu->isFileExist(name) ? fu->getResourceRoot() + "/" + name : "";
}

// The chain: the asked font, then a CJK font, then a wide last resort.
std::vector<Face*> fontChain(const std::string& font) {
  std::vector<std::string> paths;
  if (looksLikeFile(font)) {
    const std::string r = resource(font);
    if (!r.empty()) paths.push_back(r);
    else if (fileExists(font) && font[0] == '/') paths.push_back(font);
  } else {
    // System fonts: "Arial" and any other name is the game's Latin font.
    const std::string r = resource("fonts/arial.ttf");
    if (!r.empty()) paths.push_back(r);
  }
  paths.push_back(kLatinSystem);
  const std::string cjk = resource("fonts/cjk.ttf");
  if (!cjk.empty()) paths.push_back(cjk);
  paths.push_back(kCjkSystem);
  paths.push_back(kCjkSmall);
  paths.push_back(kLastResort);
  std::vector<Face*> out;
  for (const auto& p : paths)
    if (Face* f = faceForFile(p); f && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  return out;
}

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string encodeUtf8(char32_t cp) {
  std::string o;
  if (cp < 0x80) o += char(cp);
  else if (cp < 0x800) {
    o += char(0xC0 | (cp >> 6));
    o += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    o += char(0xE0 | (cp >> 12));
    o += char(0x80 | ((cp >> 6) & 0x3F));
    o += char(0x80 | (cp & 0x3F));
  } else {
    o += char(0xF0 | (cp >> 18));
    o += char(0x80 | ((cp >> 12) & 0x3F));
    o += char(0x80 | ((cp >> 6) & 0x3F));
    o += char(0x80 | (cp & 0x3F));
  }
  return o;
}

// Characters that may start a new line on their own (ideographs, kana).
// Hangul is written with spaces between words, so it wraps like Latin.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF && !(c >= 0x3130 && c <= 0x318F)) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF && !(c >= 0xFFA0 && c <= 0xFFDC));
}

// Closing punctuation and small kana never begin a line.
bool neverStartsLine(char32_t c) {
  static const std::u32string kClosing =
      U"、。，．・：；？！ー」』）］｝〕〉》】〙〗〟’”｠»ゝゞヽヾ々〻～〜…‥"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U"),.!?:;%]}";
  return kClosing.find(c) != std::u32string::npos;
}

// Opening brackets never end one.
bool neverEndsLine(char32_t c) {
  static const std::u32string kOpening = U"「『（［｛〔〈《【〘〖〝‘“｟«([{";
  return kOpening.find(c) != std::u32string::npos;
}

struct Run {
  Face* font;
  std::string utf8;
  int width = 0;
};

struct Line {
  std::vector<Run> runs;
  int width = 0, ascent = 0, height = 0;
};

struct Shaper {
  std::vector<Face*> chain;
  int px = 1;
  int missing = 0;

  // The first face of the chain that has the glyph; later faces are not opened.
  Face* fontFor(char32_t cp) {
    for (Face* f : chain)
      if (TTF_Font* t = sized(f, px); t && TTF_GlyphIsProvided32(t, Uint32(cp))) return f;
    return nullptr;
  }
  TTF_Font* font(Face* f) { return sized(f, px); }
  int measure(Face* f, const std::string& s) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font(f), s.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  // One line of code points into runs of one font each.
  Line shape(const std::vector<char32_t>& cps, bool countMissing) {
    Line line;
    for (char32_t cp : cps) {
      Face* f = fontFor(cp);
      if (!f) {
        if (countMissing && cp != '\r' && cp != '\t') ++missing;
        continue;
      }
      if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back({f, ""});
      line.runs.back().utf8 += encodeUtf8(cp);
    }
    for (Run& r : line.runs) {
      r.width = measure(r.font, r.utf8);
      line.width += r.width;
    }
    std::vector<TTF_Font*> used;
    for (Run& r : line.runs) used.push_back(font(r.font));
    // an empty line is as tall as the first font that opens
    if (used.empty())
      for (Face* f : chain)
        if (TTF_Font* t = font(f)) {
          used.push_back(t);
          break;
        }
    for (TTF_Font* f : used) {
      line.ascent = std::max(line.ascent, TTF_FontAscent(f));
      line.height = std::max(line.height, TTF_FontLineSkip(f));
    }
    return line;
  }
  int width(const std::vector<char32_t>& cps) { return shape(cps, false).width; }
};

// Greedy word wrap; ideographs and kana may break anywhere, long words are cut.
std::vector<std::vector<char32_t>> wrap(Shaper& sh, const std::vector<char32_t>& para, int maxW) {
  std::vector<std::vector<char32_t>> lines;
  if (maxW <= 0 || sh.width(para) <= maxW) return {para};
  std::vector<std::vector<char32_t>> units;  // words with their trailing spaces, or single ideographs
  for (std::size_t i = 0; i < para.size();) {
    std::vector<char32_t> u;
    if (breaksAnywhere(para[i])) {
      u.push_back(para[i++]);
    } else {
      while (i < para.size() && para[i] != ' ' && !breaksAnywhere(para[i])) u.push_back(para[i++]);
    }
    while (i < para.size() && para[i] == ' ') u.push_back(para[i++]);
    // keep a closing mark with what it closes, an opening one with what it opens
    const bool glued = !units.empty() && units.back().back() != ' ' &&
                       (neverStartsLine(u.front()) || neverEndsLine(units.back().back()));
    if (glued) units.back().insert(units.back().end(), u.begin(), u.end());
    else units.push_back(u);
  }
  std::vector<char32_t> cur;
  for (auto& u : units) {
    std::vector<char32_t> tryLine = cur;
    tryLine.insert(tryLine.end(), u.begin(), u.end());
    std::vector<char32_t> trimmed = tryLine;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (cur.empty() || sh.width(trimmed) <= maxW) {
      cur = tryLine;
      continue;
    }
    while (!cur.empty() && cur.back() == ' ') cur.pop_back();
    lines.push_back(cur);
    cur = u;
  }
  // Cut what is still too wide, character by character.
  lines.push_back(cur);
  std::vector<std::vector<char32_t>> out;
  for (auto& l : lines) {
    std::vector<char32_t> piece;
    for (char32_t c : l) {
      piece.push_back(c);
      if (piece.size() > 1 && sh.width(piece) > maxW) {
        piece.pop_back();
        out.push_back(piece);
        piece = {c};
      }
    }
    out.push_back(piece);
  }
  return out;
}

float frameScale() {
  View* v = Director::getInstance()->getView();
  if (!v) return 1;
  const Size f = v->frameSize(), d = v->getDesignResolutionSize();
  if (d.height <= 0 || d.width <= 0) return 1;
  return std::clamp(std::min(f.width / d.width, f.height / d.height), 1.0f, 4.0f);
}

}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size, const Size& dimensions,
    TextHAlignment h, TextVAlignment v) {
  auto* l = new Label();
  l->text_ = text;
  l->font_ = font;
  l->fontSize_ = size;
  l->dimensions_ = dimensions;
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->layout();
  l->autorelease();
  return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, const Size& dimensions,
    TextHAlignment h, TextVAlignment v) {
  return createWithSystemFont(text, fontFile, size, dimensions, h, v);
}

Label::~Label() {
  if (rendered_) rendered_->release();
}

void Label::setString(const std::string& text) {
  if (text == text_ && rendered_) return;
  text_ = text;
  layout();
}

void Label::setTextColor(const Color4B& c) { textColor_ = c; }
void Label::setDimensions(float w, float h) {
  dimensions_ = Size(w, h);
  layout();
}
void Label::setAlignment(TextHAlignment h) {
  hAlign_ = h;
  layout();
}
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  hAlign_ = h;
  vAlign_ = v;
  layout();
}
void Label::setHorizontalAlignment(TextHAlignment h) {
  hAlign_ = h;
  layout();
}
void Label::setVerticalAlignment(TextVAlignment v) {
  vAlign_ = v;
  layout();
}
void Label::setSystemFontSize(float size) {
  fontSize_ = size;
  layout();
}
void Label::setFontName(const std::string& font) {
  font_ = font;
  layout();
}

void Label::layout() {
  if (rendered_) {
    rendered_->release();
    rendered_ = nullptr;
  }
  // Text is drawn at the frame's resolution when that is finer than the
  // design's, so a large window keeps it sharp; sizes stay in points.
  const float scale = frameScale();
  renderScale_ = scale;
  const int px = std::max(1, int(std::lround(fontSize_ * scale)));
  Shaper sh{fontChain(font_), px};
  missing_ = 0;
  lines_.clear();
  if (sh.chain.empty()) {
    setContentSize(dimensions_);
    return;
  }
  const auto cps = decodeUtf8(text_);
  std::vector<std::vector<char32_t>> paras(1);
  for (char32_t c : cps) {
    if (c == '\n') paras.emplace_back();
    else paras.back().push_back(c);
  }
  std::vector<Line> lines;
  for (auto& p : paras)
    for (auto& l : wrap(sh, p, int(dimensions_.width * scale))) {
      lines.push_back(sh.shape(l, true));
      lines_.emplace_back();
      for (char32_t c : l) lines_.back() += encodeUtf8(c);
    }
  missing_ = sh.missing;

  int textW = 0, textH = 0;
  for (auto& l : lines) {
    textW = std::max(textW, l.width);
    textH += l.height;
  }
  const int boxW = dimensions_.width > 0 ? int(std::ceil(dimensions_.width * scale)) : textW;
  const int boxH = dimensions_.height > 0 ? int(std::ceil(dimensions_.height * scale)) : textH;
  setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : float(boxW) / scale,
      dimensions_.height > 0 ? dimensions_.height : float(boxH) / scale));
  if (text_.empty() || boxW <= 0 || boxH <= 0) return;

  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return;
  // White with no alpha, so blending white glyphs keeps clean edges.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  int y = vAlign_ == TextVAlignment::TOP ? 0 : vAlign_ == TextVAlignment::CENTER ? (boxH - textH) / 2 : boxH - textH;
  for (auto& l : lines) {
    int x = hAlign_ == TextHAlignment::LEFT     ? 0
            : hAlign_ == TextHAlignment::CENTER ? (boxW - l.width) / 2
                                                : boxW - l.width;
    for (auto& r : l.runs) {
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(sh.font(r.font), r.utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (glyphs) {
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x, y + l.ascent - TTF_FontAscent(sh.font(r.font)), glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
        SDL_FreeSurface(glyphs);
      }
      x += r.width;
    }
    y += l.height;
  }
  rendered_ = Texture2D::createWithSurface(canvas, "");
  if (rendered_) rendered_->retain();
}

void Label::draw(Renderer& r, const Transform& world) {
  if (std::abs(frameScale() - renderScale_) > 0.05f) layout();  // the window was resized
  if (!rendered_) return;
  const Color3B& c = getColor();
  const Color4B m(uint8_t(textColor_.r * c.r / 255), uint8_t(textColor_.g * c.g / 255),
      uint8_t(textColor_.b * c.b / 255), uint8_t(textColor_.a * getOpacity() / 255));
  r.drawTexture(rendered_, Rect(Vec2::ZERO, rendered_->getContentSize()), getContentSize(), world, m);
}

void Label::describe(std::string& out) const {
  out += " text=" + detail::quote(text_);
  // The colour the text shows in: its own colour tinted by the node's.
  const Color3B& c = getColor();
  describeLook(out,
      Color3B(uint8_t(textColor_.r * c.r / 255), uint8_t(textColor_.g * c.g / 255), uint8_t(textColor_.b * c.b / 255)),
      uint8_t(textColor_.a * getOpacity() / 255));
}

}  // namespace vp
