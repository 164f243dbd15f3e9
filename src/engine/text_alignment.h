// Where text sits in its box: the alignments a label takes and the text renderer applies.
//
// Owns: nothing. Depends on: nothing.
#pragma once

namespace engine {

/// Horizontal placement of each line inside the text box.
enum class TextHAlignment { Left, Center, Right };
/// Vertical placement of the block of lines inside the text box.
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
