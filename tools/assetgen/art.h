// The painters of the stand-in art, grouped by subject. Each returns a Painter that
// draws one picture into a canvas of the catalogue's size.
#pragma once

#include <string>

#include "catalogue.h"

namespace assetgen {

/// A labelled plate, for names that have no art of their own yet.
Painter placeholder(const std::string& label);

}  // namespace assetgen
