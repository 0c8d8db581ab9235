#include "canvas_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>

namespace cad::view {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

}  // namespace

std::optional<CanvasFormat> canvasFormatOf(const std::filesystem::path& path) {
    const std::string ext = lower(path.extension().string());
    if (ext == ".png")
        return CanvasFormat::Png;
    if (ext == ".svg")
        return CanvasFormat::Svg;
    if (ext == ".pdf")
        return CanvasFormat::Pdf;
    return std::nullopt;
}

CanvasFile::CanvasFile(CanvasFormat format, int width, int height)
    : format_(format), width_(std::max(1, width)), height_(std::max(1, height)) {
    switch (format) {
        case CanvasFormat::Png:
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width_),
                                                  static_cast<int>(height_));
            break;
        case CanvasFormat::Svg:
            surface_ = cairo_svg_surface_create_for_stream(appendBytes, &bytes_, width_, height_);
            break;
        case CanvasFormat::Pdf:
            surface_ = cairo_pdf_surface_create_for_stream(appendBytes, &bytes_, width_, height_);
            break;
    }
    cr_ = cairo_create(surface_);
}

CanvasFile::~CanvasFile() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void CanvasFile::nextPage() {
    cairo_show_page(cr_);
}

bool CanvasFile::finish(std::string& bytes, std::string& error) {
    if (!finished_) {
        finished_ = true;
        cairo_status_t status = cairo_status(cr_);
        if (status == CAIRO_STATUS_SUCCESS) {
            if (format_ == CanvasFormat::Png) {
                cairo_surface_flush(surface_);
                status = cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes_);
            } else {
                cairo_surface_finish(surface_);
                status = cairo_surface_status(surface_);
            }
        }
        if (status != CAIRO_STATUS_SUCCESS) {
            error = cairo_status_to_string(status);
            bytes_.clear();
        }
    }
    if (bytes_.empty()) {
        if (error.empty())
            error = "leeres Bild";
        return false;
    }
    bytes = bytes_;
    return true;
}

text::FileResult CanvasFile::save(const std::filesystem::path& path) {
    std::string bytes, error;
    if (!finish(bytes, error))
        return {false, "Bild für " + path.string() + " nicht erzeugt: " + error};
    return text::writeFileAtomically(path, bytes);
}

}  // namespace cad::view
