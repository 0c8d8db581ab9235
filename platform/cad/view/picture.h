#pragma once

#include <filesystem>

#include "platform/text/file_io.h"
#include "render.h"

class AcDbDatabase;

namespace cad::editor {
class Document;
class CommandProcessor;
}  // namespace cad::editor

// Pictures of the drawing's model space.
namespace cad::view {

inline constexpr int kDefaultPictureWidth = 1600;
inline constexpr int kDefaultPictureHeight = 1200;

// Writes the view of model space as PNG, SVG or PDF by the file's extension; width and height in
// pixels (points for SVG and PDF).
text::FileResult writeViewPicture(const AcDbDatabase& db, const std::filesystem::path& path,
                                  const ViewOptions& options, int width = kDefaultPictureWidth,
                                  int height = kDefaultPictureHeight);

// The drawing's current view direction (VIEWDIR).
AcGeVector3d currentViewDirection(const editor::Document& doc);

// The host commands of the view: VPOINT (the current view direction) and PICTURE (writes a
// view as a picture file).
void registerViewCommands(editor::CommandProcessor& processor);

}  // namespace cad::view
