// JSON for the autoplay report and the runner's other files: Debian's nlohmann-json with
// ordered objects (a report is written the same way every time), plus a parser that refuses
// absurd nesting and a writer that keeps short plain lists on one line.
//
// Owns: nothing but these two helpers. Depends on: nlohmann-json.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace desktop {

using Json = nlohmann::ordered_json;

/// Parses `text` (one value, surrounded by white space only). nullopt on a syntax error or
/// nesting deeper than 64 levels, with a one-line reason in `error` when given.
std::optional<Json> parseJson(const std::string& text, std::string* error = nullptr);

/// The whole content of the file at `path`; nullopt with "cannot read PATH" in `error` when
/// it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error = nullptr);

/// The value as text: compact with `indent` 0; otherwise one object member or one array
/// element of objects and arrays per line, while an array of plain values stays on one line.
std::string dumpJson(const Json& value, int indent = 0);

}  // namespace desktop
