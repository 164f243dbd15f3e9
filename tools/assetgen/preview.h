// A still of the match scene composed from the pack, for judging picture sizes together.
#pragma once

#include <string>

namespace assetgen {

/// Writes a 640 x 960 PNG of the match scene with the fast bowler at run-up frame
/// `bowlerFrame` and the batsman in the pose named by `batPart`.
bool writeMatchPreview(const std::string& path, int bowlerFrame, const std::string& batPart,
                       std::string* error);

/// Writes a 640 x 960 PNG of the no-ball replay (OUT above, NOT OUT below) on its set.
bool writeReplayPreview(const std::string& path, std::string* error);
/// Writes a 640 x 960 PNG of the spin wheel with its six segments placed as the spin
/// screen places them.
bool writeWheelPreview(const std::string& path, std::string* error);

}  // namespace assetgen
