// The catalogue: the one list of every file the pack holds, with its size, its kind and
// how it is made. The generator writes exactly what is listed here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

using Painter = std::function<void(Canvas&)>;

enum class EntryKind {
  Png,         // a picture file
  Jpeg,        // an opaque picture file in JPEG
  SheetFrame,  // a frame packed into `sheet`
  Sound,       // a synthesised sound
  Font,        // a font file copied from `fontSource`
};

struct Entry {
  std::string name;  // the name the game requests (a path under the "hd" folder)
  EntryKind kind = EntryKind::Png;
  int width = 0, height = 0;  // picture or untrimmed frame size
  std::string sheet;          // SheetFrame: the sheet's base name
  Painter paint;              // Png, Jpeg, SheetFrame
  std::string fontSource;     // Font: file name inside the font folder
};

/// Every entry of the pack, in a fixed order (sheet frames in their sheet order).
const std::vector<Entry>& catalogue();

/// Short text for a kind ("png", "jpeg", "frame", "sound", "font").
const char* kindName(EntryKind k);

}  // namespace assetgen
