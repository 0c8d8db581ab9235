#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/text/file_io.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// A cairo canvas that ends up in a file: a PNG picture, an SVG drawing or a PDF document (the
// latter with any number of pages). The file is written whole or not at all.
namespace cad::view {

enum class CanvasFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (any case); nullopt for another one.
std::optional<CanvasFormat> canvasFormatOf(const std::filesystem::path& path);

class CanvasFile {
  public:
    // width x height in pixels (PNG) or points (SVG, PDF: 1/72 inch).
    CanvasFile(CanvasFormat format, int width, int height);
    ~CanvasFile();
    CanvasFile(const CanvasFile&) = delete;
    CanvasFile& operator=(const CanvasFile&) = delete;

    cairo_t* context() const { return cr_; }
    double width() const { return width_; }
    double height() const { return height_; }
    // Ends a PDF page and starts the next (the last page ends with save).
    void nextPage();
    // Finishes the canvas and writes the file atomically; a canvas in an error state (out of
    // memory, bad size) writes nothing and says so.
    text::FileResult save(const std::filesystem::path& path);
    // The finished file's bytes (save does this itself).
    bool finish(std::string& bytes, std::string& error);

  private:
    CanvasFormat format_;
    double width_, height_;
    std::string bytes_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool finished_ = false;
};

}  // namespace cad::view
