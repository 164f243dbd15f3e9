// assetgen: writes the game's stand-in asset pack.
//
//   assetgen --out DIR [--fonts-from DIR] [--mp3-encoder PROG | --no-mp3]
//            [--contact-sheet FILE [--filter TEXT] [--composite] [--cell PIXELS]]
//            [--preview FILE.png]
//            [--quiet]
//
// Pictures and sheets go to DIR/hd/ (the game's "hd" search path), sounds and fonts to
// DIR/ itself (DIR/fonts/ for the fonts). Every run writes the same bytes. --contact-sheet paints
// every picture and frame (those whose name matches the regular expression TEXT, with --filter) as labelled
// thumbnails into one PNG, for looking the pack over; --composite shows two-piece figures
// as the match does, the kit piece tinted with a team colour under the other piece.
// --preview composes stills of the match scene (FILE.png, FILE_3.png, FILE_8.png) and of
// the spin wheel (FILE_wheel.png) and the no-ball replay (FILE_replay.png).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio.h"
#include "canvas.h"
#include "catalogue.h"
#include "image_io.h"
#include "preview.h"
#include "sheets.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
  std::string out;
  std::string fontsFrom = "/usr/share/fonts/truetype/dejavu";
  std::string encoder = "lame";
  bool mp3 = true;
  std::string contactSheet;
  std::string filter;
  bool composite = false;
  int cell = 150;
  std::string preview;
  bool quiet = false;
};

void usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DIR [--fonts-from DIR] [--mp3-encoder PROG | --no-mp3]\n"
               "                [--contact-sheet FILE [--filter TEXT] [--composite] [--cell PIXELS]]\n"
               "                [--preview FILE.png] [--quiet]\n");
}

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* dst) {
      if (i + 1 >= argc) return false;
      *dst = argv[++i];
      return true;
    };
    if (a == "--out") {
      if (!value(&o->out)) return false;
    } else if (a == "--fonts-from") {
      if (!value(&o->fontsFrom)) return false;
    } else if (a == "--mp3-encoder") {
      if (!value(&o->encoder)) return false;
    } else if (a == "--no-mp3") {
      o->mp3 = false;
    } else if (a == "--contact-sheet") {
      if (!value(&o->contactSheet)) return false;
    } else if (a == "--filter") {
      if (!value(&o->filter)) return false;
    } else if (a == "--preview") {
      if (!value(&o->preview)) return false;
    } else if (a == "--cell") {
      std::string v;
      if (!value(&v)) return false;
      o->cell = std::atoi(v.c_str());
      if (o->cell < 40 || o->cell > 2000) return false;
    } else if (a == "--composite") {
      o->composite = true;
    } else if (a == "--quiet") {
      o->quiet = true;
    } else {
      std::fprintf(stderr, "assetgen: unknown argument %s\n", a.c_str());
      return false;
    }
  }
  return !o->out.empty() || !o->contactSheet.empty() || !o->preview.empty();
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
  if (!ensureParentDir(to, error)) return false;
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    *error = "cannot read " + from;
    return false;
  }
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  if (!out) {
    *error = "cannot write " + to;
    return false;
  }
  return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const Entry* findEntry(const std::string& name) {
  for (const Entry& e : catalogue())
    if (e.name == name && e.kind == EntryKind::SheetFrame) return &e;
  return nullptr;
}

cairo_surface_t* paintEntry(const Entry& e);

// The kit piece multiplied by a team colour, the other piece over it.
cairo_surface_t* paintComposite(const Entry& kit, const Entry& rest, unsigned colour) {
  cairo_surface_t* a = paintEntry(kit);
  cairo_surface_t* b = paintEntry(rest);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kit.width, kit.height);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, a, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  Rgb t = rgb(colour);
  cairo_set_source_rgb(cr, t.r, t.g, t.b);
  cairo_mask_surface(cr, a, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, b, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return out;
}

cairo_surface_t* paintEntry(const Entry& e) {
  Canvas c(e.width, e.height);
  if (e.paint) e.paint(c);
  cairo_surface_t* s = c.surface();
  cairo_surface_reference(s);
  return s;
}

// Where an entry lives in the pack, relative to the pack's folder. Pictures and sheets go
// under "hd", the game's search path. Sounds and fonts go to the root, where the engine
// finds them with or without the search path (the sounds are preloaded before it is set);
// no copy under "hd" may shadow real ones dropped in at the root later.
std::string packPath(EntryKind kind, const std::string& name) {
  return kind == EntryKind::Sound || kind == EntryKind::Font ? name : "hd/" + name;
}

constexpr const char* kManifestHeader = "#assetgen-catalogue\t2";

// The files (relative to the pack's folder) that a catalogue listing names. Listings
// without the header come from earlier generators, which kept every file under "hd"
// (fonts under the root as well).
std::set<std::string> filesOfManifest(const std::string& manifest) {
  std::set<std::string> files;
  std::istringstream in(manifest);
  std::string line;
  bool current = false;
  for (bool first = true; std::getline(in, line); first = false) {
    if (first && line == kManifestHeader) {
      current = true;
      continue;
    }
    std::istringstream fields(line);
    std::string kind, name, w, h, sheet;
    std::getline(fields, kind, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, w, '\t');
    std::getline(fields, h, '\t');
    std::getline(fields, sheet, '\t');
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') continue;
    if (kind == "frame") {
      if (sheet.empty() || sheet.find('/') != std::string::npos) continue;
      files.insert("hd/" + sheet + ".png");
      files.insert("hd/" + sheet + ".plist");
    } else if (current) {
      files.insert(packPath(kind == "sound" ? EntryKind::Sound
                                            : (kind == "font" ? EntryKind::Font : EntryKind::Png),
                            name));
    } else {
      files.insert("hd/" + name);
      if (kind == "font") files.insert(name);
    }
  }
  return files;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs job(i) for every i below n on a few threads. Every job runs; the error reported is
// the one of the lowest failing index, so a failing run reports the same thing each time.
bool forEachParallel(size_t n, const std::function<bool(size_t, std::string*)>& job,
                     std::string* error) {
  const size_t threads = std::max<size_t>(1, std::min<size_t>({n, 8, std::thread::hardware_concurrency()}));
  std::atomic<size_t> next{0};
  std::vector<std::string> errors(n);
  std::vector<char> failed(n, 0);
  auto worker = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;) failed[i] = !job(i, &errors[i]);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  for (size_t i = 0; i < n; ++i)
    if (failed[i]) {
      *error = errors[i];
      return false;
    }
  return true;
}

bool writePack(const Options& o, std::string* error) {
  const std::string hd = o.out + "/hd";
  // What an earlier run wrote, so that files the catalogue no longer lists can go.
  const std::set<std::string> before = filesOfManifest(readText(o.out + "/catalogue.txt"));
  const std::vector<Entry>& entries = catalogue();
  const bool mp3 = o.mp3 && encoderAvailable(o.encoder);
  if (o.mp3 && !mp3 && !o.quiet)
    std::fprintf(stderr, "assetgen: no '%s'; sounds are written as WAV under their names\n",
                 o.encoder.c_str());
  std::string manifest = std::string(kManifestHeader) + "\n";
  std::vector<std::string> sheetOrder;
  for (const Entry& e : entries) {
    char line[512];
    std::snprintf(line, sizeof line, "%s\t%s\t%d\t%d\t%s\n", kindName(e.kind), e.name.c_str(),
                  e.width, e.height, e.sheet.c_str());
    manifest += line;
    if (e.kind == EntryKind::SheetFrame &&
        std::find(sheetOrder.begin(), sheetOrder.end(), e.sheet) == sheetOrder.end())
      sheetOrder.push_back(e.sheet);
    // Folders first, so the parallel writers never race to make them.
    if (!ensureParentDir(o.out + "/" + packPath(e.kind, e.name), error)) return false;
  }

  std::vector<SheetFrame> frames(entries.size());
  bool ok = forEachParallel(entries.size(), [&](size_t i, std::string* err) {
    const Entry& e = entries[i];
    const std::string path = o.out + "/" + packPath(e.kind, e.name);
    switch (e.kind) {
      case EntryKind::Png:
      case EntryKind::Jpeg: {
        cairo_surface_t* s = paintEntry(e);
        bool done = e.kind == EntryKind::Png ? writePng(s, path, err) : writeJpeg(s, path, 90, err);
        cairo_surface_destroy(s);
        return done;
      }
      case EntryKind::SheetFrame:
        frames[i].name = e.name;
        frames[i].surface = paintEntry(e);
        frames[i].trim = trimRect(frames[i].surface);
        return true;
      case EntryKind::Sound: {
        Samples s = synthesise(e.name);
        if (s.empty()) {
          *err = "no sound for " + e.name;
          return false;
        }
        if (!mp3) return writeWav(s, path, err);
        const std::string wav = path + ".wav.tmp";
        bool done = writeWav(s, wav, err) && encodeMp3(o.encoder, wav, path, err);
        fs::remove(wav);
        return done;
      }
      case EntryKind::Font: {
        const std::string src = o.fontsFrom + "/" + e.fontSource;
        return copyFile(src, path, err);
      }
    }
    return true;
  }, error);
  if (ok) {
    ok = forEachParallel(sheetOrder.size(), [&](size_t k, std::string* err) {
      std::vector<SheetFrame> sheet;
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == EntryKind::SheetFrame && entries[i].sheet == sheetOrder[k])
          sheet.push_back(frames[i]);
      return writeSheet(hd, sheetOrder[k], sheet, err);  // releases the frames' surfaces
    }, error);
  } else {
    for (SheetFrame& f : frames)
      if (f.surface) cairo_surface_destroy(f.surface);
  }
  if (!ok) return false;
  const std::set<std::string> now = filesOfManifest(manifest);
  for (const std::string& stale : before) {
    if (now.count(stale)) continue;
    std::error_code ec;
    fs::remove(o.out + "/" + stale, ec);
    // Folders left empty go too (remove() leaves a folder that still holds files).
    for (fs::path dir = fs::path(stale).parent_path(); !dir.empty(); dir = dir.parent_path())
      if (!fs::remove(o.out / dir, ec)) break;
  }
  std::ofstream m(o.out + "/catalogue.txt", std::ios::binary | std::ios::trunc);
  m << manifest;
  std::ofstream stamp(o.out + "/.stamp", std::ios::binary | std::ios::trunc);
  stamp << "assetgen\n";
  return static_cast<bool>(m) && static_cast<bool>(stamp);
}

bool writeContactSheet(const Options& o, std::string* error) {
  std::vector<const Entry*> shown;
  for (const Entry& e : catalogue()) {
    if (e.kind != EntryKind::Png && e.kind != EntryKind::Jpeg && e.kind != EntryKind::SheetFrame)
      continue;
    if (!o.filter.empty() && !std::regex_search(e.name, std::regex(o.filter))) continue;
    if (o.composite && e.kind == EntryKind::SheetFrame && endsWith(e.name, "_2.png") &&
        findEntry(e.name.substr(0, e.name.size() - 6) + "_1.png"))
      continue;
    shown.push_back(&e);
  }
  if (shown.empty()) {
    *error = "nothing matches the filter";
    return false;
  }
  const int cell = o.cell, label = 22;
  const int cols = std::max(1, std::min(12, static_cast<int>(std::ceil(std::sqrt(shown.size() * 1.4)))));
  const int rows = static_cast<int>((shown.size() + cols - 1) / cols);
  Canvas sheet(cols * cell, rows * (cell + label));
  // A checkerboard shows what is transparent.
  for (int y = 0; y < sheet.height(); y += 10)
    for (int x = 0; x < sheet.width(); x += 10)
      sheet.fillRect(x, y, 10, 10, ((x + y) / 10) % 2 ? rgb(0x707070) : rgb(0x5A5A5A));
  for (size_t i = 0; i < shown.size(); ++i) {
    const Entry& e = *shown[i];
    const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + label);
    const Entry* rest = nullptr;
    if (o.composite && e.kind == EntryKind::SheetFrame && endsWith(e.name, "_1.png"))
      rest = findEntry(e.name.substr(0, e.name.size() - 6) + "_2.png");
    cairo_surface_t* s = rest ? paintComposite(e, *rest, i % 2 ? 0x6FB6F5 : 0xDA4451) : paintEntry(e);
    double k = std::min(1.0, std::min((cell - 8.0) / e.width, (cell - 8.0) / e.height));
    cairo_t* cr = sheet.cr();
    cairo_save(cr);
    cairo_translate(cr, cx + (cell - e.width * k) / 2, cy + (cell - e.height * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    sheet.fillRect(cx, cy + cell, cell, label, rgb(0x101010));
    std::string name = e.name;
    double size = sheet.fitTextSize(name, cell - 4, 12, false);
    sheet.text(name, cx + cell / 2.0, cy + cell + label / 2.0, size, rgb(0xFFFFFF), false);
  }
  return writePng(sheet.surface(), o.contactSheet, error);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o)) {
    usage();
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  if (!loadFonts(o.fontsFrom + "/DejaVuSans.ttf", o.fontsFrom + "/DejaVuSans-Bold.ttf",
                 &error)) {
    std::fprintf(stderr, "assetgen: %s (install fonts-dejavu-core or pass --fonts-from)\n",
                 error.c_str());
    return 1;
  }
  bool ok = true;
  if (!o.out.empty()) ok = writePack(o, &error);
  if (ok && !o.contactSheet.empty()) ok = writeContactSheet(o, &error);
  if (ok && !o.preview.empty()) {
    for (int f : {0, 3, 8}) {
      std::string path = o.preview;
      if (f) path = path.substr(0, path.size() - 4) + "_" + std::to_string(f) + ".png";
      if (!writeMatchPreview(path, f, f == 0 ? "49" : (f == 3 ? "15" : "16"), &error)) {
        ok = false;
        break;
      }
    }
    const std::string base = o.preview.substr(0, o.preview.size() - 4);
    if (ok) ok = writeWheelPreview(base + "_wheel.png", &error);
    if (ok) ok = writeReplayPreview(base + "_replay.png", &error);
  }
  releaseFonts();
  if (!ok) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  if (!o.quiet) {
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu catalogue entries in %.2f s\n", catalogue().size(), secs);
  }
  return 0;
}
