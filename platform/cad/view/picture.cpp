#include "picture.h"

#include "canvas_file.h"
#include "platform/cad/editor/document.h"

namespace cad::view {

text::FileResult writeViewPicture(const AcDbDatabase& db, const std::filesystem::path& path,
                                  const ViewOptions& options, int width, int height) {
    const std::optional<CanvasFormat> format = canvasFormatOf(path);
    if (!format)
        return {false, path.string() + ": Dateiendung .png, .svg oder .pdf erwartet."};
    CanvasFile canvas(*format, width, height);
    if (*format == CanvasFormat::Png)
        drawSceneSampled(canvas.context(), collectModelSpace(db), options, width, height);
    else
        drawScene(canvas.context(), collectModelSpace(db), options, canvas.width(),
                  canvas.height());
    return canvas.save(path);
}

AcGeVector3d currentViewDirection(const editor::Document& doc) {
    const auto v = doc.getVar("VIEWDIR");
    const AcGePoint3d* p = v ? std::get_if<AcGePoint3d>(&*v) : nullptr;
    const AcGeVector3d d = p ? p->asVector() : AcGeVector3d(0, 0, 1);
    return d.isZeroLength() ? AcGeVector3d(0, 0, 1) : d;
}

}  // namespace cad::view
