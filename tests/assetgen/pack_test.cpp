// The generated pack as the game's loaders will see it: every requested name present,
// sheets that parse and stay inside their textures, files the image, sound and font
// loaders open, and the same bytes on every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "game/assets/asset_names.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

const std::string kPack = TC_ASSET_DIR;
const std::string kHd = kPack + "/hd/";

struct Rect {
  int x, y, w, h;
};

bool parsePair(const std::string& s, int* a, int* b) {
  return std::sscanf(s.c_str(), "{%d,%d}", a, b) == 2;
}

bool parseRect(const std::string& s, Rect* r) {
  return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r->x, &r->y, &r->w, &r->h) == 4;
}

// Width and height from a PNG header.
bool pngSize(const std::string& path, int* w, int* h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
  if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  *w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  *h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

struct SheetFrameInfo {
  Rect rect;
  int ox, oy, sw, sh;
  bool rotated;
};

// Frame name -> its data, for one sheet's property list. Fails the test on a bad file.
std::map<std::string, SheetFrameInfo> readSheet(const std::string& base, int* texW, int* texH) {
  std::map<std::string, SheetFrameInfo> out;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file((kHd + sheetPlist(base)).c_str());
  EXPECT_TRUE(parsed) << base << ": " << parsed.description();
  pugi::xml_node top = doc.child("plist").child("dict");
  pugi::xml_node frames, metadata;
  for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
    std::string key = k.text().get();
    if (key == "frames") frames = k.next_sibling("dict");
    if (key == "metadata") metadata = k.next_sibling("dict");
  }
  EXPECT_TRUE(frames) << base;
  EXPECT_TRUE(metadata) << base;
  std::map<std::string, std::string> meta;
  for (pugi::xml_node k = metadata.child("key"); k; k = k.next_sibling("key"))
    meta[k.text().get()] = k.next_sibling().text().get();
  EXPECT_EQ(meta["format"], "2") << base;
  EXPECT_EQ(meta["textureFileName"], sheetTexture(base)) << base;
  EXPECT_TRUE(pngSize(kHd + sheetTexture(base), texW, texH)) << base;
  int mw = 0, mh = 0;
  EXPECT_TRUE(parsePair(meta["size"], &mw, &mh)) << base;
  EXPECT_EQ(mw, *texW) << base;
  EXPECT_EQ(mh, *texH) << base;
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling("dict");
    SheetFrameInfo f{};
    for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key")) {
      std::string key = fk.text().get();
      pugi::xml_node v = fk.next_sibling();
      if (key == "frame") {
        EXPECT_TRUE(parseRect(v.text().get(), &f.rect));
      } else if (key == "offset") {
        EXPECT_TRUE(parsePair(v.text().get(), &f.ox, &f.oy));
      } else if (key == "sourceSize") {
        EXPECT_TRUE(parsePair(v.text().get(), &f.sw, &f.sh));
      } else if (key == "rotated") {
        f.rotated = std::string(v.name()) == "true";
      }
    }
    EXPECT_TRUE(out.emplace(k.text().get(), f).second) << "frame listed twice: " << k.text().get();
  }
  return out;
}

std::map<std::string, std::string> readTree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    files[fs::relative(e.path(), root).string()] = ss.str();
  }
  return files;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The generator's own list: kind, name, width, height per line.
struct ManifestEntry {
  std::string kind;
  int w, h;
};
std::map<std::string, ManifestEntry> readManifest() {
  std::map<std::string, ManifestEntry> out;
  std::ifstream in(kPack + "/catalogue.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string kind, name, w, h;
    std::getline(ss, kind, '\t');
    std::getline(ss, name, '\t');
    std::getline(ss, w, '\t');
    std::getline(ss, h, '\t');
    if (kind == "png" || kind == "jpeg") out[name] = {kind, std::stoi(w), std::stoi(h)};
  }
  return out;
}

}  // namespace

TEST(AssetPack, EveryRequestableNameIsInThePack) {
  std::set<std::string> frames;
  for (const std::string& base : allSheets()) {
    int w = 0, h = 0;
    for (const auto& [name, info] : readSheet(base, &w, &h)) frames.insert(name);
  }
  for (const AssetName& a : allRequestableAssetNames()) {
    switch (a.kind) {
      case AssetKind::SheetFrame:
        EXPECT_TRUE(frames.count(a.name)) << "frame missing from the sheets: " << a.name;
        break;
      case AssetKind::Font:
      case AssetKind::Sound:
        // At the root, found with or without the "hd" search path; no copy under "hd" that
        // would shadow real files dropped in at the root.
        EXPECT_TRUE(fs::is_regular_file(kPack + "/" + a.name)) << a.name;
        EXPECT_FALSE(fs::exists(kHd + a.name)) << a.name;
        break;
      default:
        EXPECT_TRUE(fs::is_regular_file(kHd + a.name)) << "missing: " << a.name;
    }
  }
  // The host's banners are never part of the pack.
  EXPECT_FALSE(fs::exists(kHd + videoBanner(1)));
}

TEST(AssetPack, SheetFramesLieInsideTheirTextureAndKeepTheirSourceCentre) {
  for (const std::string& base : allSheets()) {
    int texW = 0, texH = 0;
    std::map<std::string, SheetFrameInfo> frames = readSheet(base, &texW, &texH);
    EXPECT_FALSE(frames.empty()) << base;
    for (const auto& [name, f] : frames) {
      SCOPED_TRACE(base + " " + name);
      EXPECT_FALSE(f.rotated);
      EXPECT_GT(f.rect.w, 0);
      EXPECT_GT(f.rect.h, 0);
      EXPECT_GE(f.rect.x, 0);
      EXPECT_GE(f.rect.y, 0);
      EXPECT_LE(f.rect.x + f.rect.w, texW);
      EXPECT_LE(f.rect.y + f.rect.h, texH);
      // The trimmed part must fit in the untrimmed frame where its offset puts it.
      EXPECT_LE(f.rect.w, f.sw);
      EXPECT_LE(f.rect.h, f.sh);
      EXPECT_LE(2 * std::abs(f.ox), f.sw - f.rect.w);
      EXPECT_LE(2 * std::abs(f.oy), f.sh - f.rect.h);
    }
  }
}

TEST(AssetPack, FramesOfOneFigureShareTheirUntrimmedSize) {
  // The match places both parts of a figure at one point; the parts must agree.
  std::map<std::string, std::pair<int, int>> sizes;
  for (const std::string& base : allSheets()) {
    int w = 0, h = 0;
    for (const auto& [name, f] : readSheet(base, &w, &h)) sizes[name] = {f.sw, f.sh};
  }
  auto same = [&](const std::string& a, const std::string& b) {
    ASSERT_TRUE(sizes.count(a)) << a;
    ASSERT_TRUE(sizes.count(b)) << b;
    EXPECT_EQ(sizes[a], sizes[b]) << a << " vs " << b;
  };
  for (const std::string& part : allBatsmanFrameParts()) {
    same(batsmanFrame(part, false, 1), batsmanFrame(part, false, 2));
    same(batsmanFrame(part, true, 1), batsmanFrame(part, false, 1));
    same(batsmanFrame(part, true, 2), batsmanFrame("49", false, 1));
  }
  for (int b = 0; b < kFastBowlerCount; ++b)
    for (int f = 0; f < kFastFrameCount; ++f) same(fastBowlerFrame(b, f, 1), fastBowlerFrame(b, f, 2));
  for (int b = 0; b < kSpinBowlerCount; ++b)
    for (int f = 0; f < spinFrameCount(b); ++f) same(spinBowlerFrame(b, f, 1), spinBowlerFrame(b, f, 2));
  for (bool notOut : {false, true})
    for (int s = 0; s < kFootSteps; ++s) same(footFrame(notOut, s, 1), footFrame(false, 0, 2));
  same(keeperFrame(0, 1), keeperFrame(1, 2));
}

TEST(AssetPack, PicturesOpenWithTheImageLoaderAtTheirListedSize) {
  ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), 0);
  std::map<std::string, ManifestEntry> manifest = readManifest();
  ASSERT_FALSE(manifest.empty());
  for (const std::string& name : allPlainPictures()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(manifest.count(name));
    SDL_Surface* s = IMG_Load((kHd + name).c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, manifest[name].w);
    EXPECT_EQ(s->h, manifest[name].h);
    SDL_FreeSurface(s);
  }
  for (const std::string& base : allSheets()) {
    SDL_Surface* s = IMG_Load((kHd + sheetTexture(base)).c_str());
    EXPECT_NE(s, nullptr) << base;
    if (s) SDL_FreeSurface(s);
  }
  IMG_Quit();
}

TEST(AssetPack, PicturesSuitTheLayoutsThatMeasureThem) {
  std::map<std::string, ManifestEntry> m = readManifest();
  // Digits are cut as tenths of their strip.
  for (int style : {1, 2, 3}) EXPECT_EQ(m[numbersStrip(style)].w % 10, 0) << numbersStrip(style);
  // Pictures scaled to cover the screen are at least the design size.
  for (const char* full : {"bg_alpha.png", "bg_celeb.png", "n_bg_common.jpg", "ground_texture_1.png",
                           "ground_texture_2.png", "confetti/confetti.png"}) {
    EXPECT_GE(m[full].w, 640) << full;
    EXPECT_GE(m[full].h, 960) << full;
  }
  // The intro's lights are given in pixels of the stadium picture.
  EXPECT_GT(m["start_intro_bg.jpg"].w, 1288);
  EXPECT_GT(m["start_intro_bg.jpg"].h, 1131);
  // The batsman's crease (1.15 x the pitch's top edge) is where the camera shows it.
  EXPECT_EQ(static_cast<int>(1.15 * (960 * 0.4 + m["grp_pitch.png"].h / 2.0)), 729);
  // Standard buttons fit two across the design width, with room.
  EXPECT_LE(m["n_btn_small.png"].w, 260);
  EXPECT_GE(m["n_btn_small.png"].h, 60);
  EXPECT_EQ(m["n_btn_small.png"].w, m["n_btn_small_2.png"].w);
  EXPECT_EQ(m["n_btn_small.png"].h, m["n_btn_small_2.png"].h);
}

TEST(AssetPack, SoundsAndFontsOpenWithTheirLoaders) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  for (const std::string& sound : allSounds()) {
    Mix_Chunk* c = Mix_LoadWAV((kPack + "/" + sound).c_str());
    EXPECT_NE(c, nullptr) << sound << ": " << Mix_GetError();
    if (c) {
      EXPECT_GT(c->alen, 1000u) << sound;
      Mix_FreeChunk(c);
    }
  }
  Mix_CloseAudio();
  SDL_Quit();
  ASSERT_EQ(TTF_Init(), 0);
  for (const std::string& font : {labelFont(), captionFont(), fallbackFont()}) {
    TTF_Font* f = TTF_OpenFont((kPack + "/" + font).c_str(), 20);
    EXPECT_NE(f, nullptr) << font;
    if (f) TTF_CloseFont(f);
  }
  TTF_Quit();
}

TEST(AssetPack, GenerationWritesTheSameBytesEveryRunAndTidiesWhatItRetired) {
  const fs::path tmp = fs::temp_directory_path() / ("tc-assetgen-" + std::to_string(getpid()));
  const std::string a = (tmp / "a").string(), b = (tmp / "b").string();
  for (const std::string& dir : {a, b})
    ASSERT_EQ(std::system((quoted(TC_ASSETGEN_EXE) + " --quiet --out " + quoted(dir)).c_str()), 0);
  std::map<std::string, std::string> ta = readTree(a), tb = readTree(b);
  EXPECT_GT(ta.size(), 100u);
  ASSERT_EQ(ta.size(), tb.size());
  for (const auto& [name, bytes] : ta) {
    auto it = tb.find(name);
    ASSERT_NE(it, tb.end()) << name;
    EXPECT_TRUE(bytes == it->second) << "differs between runs: " << name;
  }
  // A fresh pack holds every requested file by itself (not left over from older builds).
  for (const AssetName& n : allRequestableAssetNames())
    if (n.kind == AssetKind::File) {
      EXPECT_TRUE(ta.count("hd/" + n.name)) << n.name;
    } else if (n.kind != AssetKind::SheetFrame) {
      EXPECT_TRUE(ta.count(n.name)) << n.name;
    }

  // A later run removes what an earlier catalogue listed and this one does not (here the
  // listing of an older generator, which kept the sounds under "hd"), and leaves files it
  // never wrote alone.
  {
    std::ofstream(b + "/catalogue.txt", std::ios::trunc) << "png\tretired.png\t8\t8\t\n"
                                                         << "sound\tclick.mp3\t0\t0\t\n";
    std::ofstream(b + "/hd/retired.png") << "x";
    std::ofstream(b + "/hd/click.mp3") << "old";
    std::ofstream(b + "/hd/notes.txt") << "mine";
  }
  ASSERT_EQ(std::system((quoted(TC_ASSETGEN_EXE) + " --quiet --out " + quoted(b)).c_str()), 0);
  EXPECT_FALSE(fs::exists(b + "/hd/retired.png"));
  EXPECT_FALSE(fs::exists(b + "/hd/click.mp3"));
  EXPECT_TRUE(fs::exists(b + "/click.mp3"));
  EXPECT_TRUE(fs::exists(b + "/hd/notes.txt"));
  EXPECT_TRUE(fs::exists(b + "/hd/" + sheetPlist(matchSheet(1))));
  fs::remove_all(tmp);
}

TEST(AssetPack, ContactSheetShowsPaintedPictures) {
  const std::string out = TC_ASSETGEN_CONTACT_SHEET;
  fs::remove(out);
  ASSERT_EQ(std::system((quoted(TC_ASSETGEN_EXE) + " --quiet --contact-sheet " + quoted(out)).c_str()), 0);
  cairo_surface_t* s = cairo_image_surface_create_from_png(out.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::set<uint32_t> colours;
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) colours.insert(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
  cairo_surface_destroy(s);
  EXPECT_GT(w, 1000);
  EXPECT_GT(h, 1000);
  // Far more than the checkerboard and the label strips: the pictures themselves.
  EXPECT_GT(colours.size(), 2000u);
}
