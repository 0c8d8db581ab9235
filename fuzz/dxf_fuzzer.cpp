// libFuzzer target: the DXF drawing reader (strict, or recovering with HELIARIS_FUZZ_RECOVER).
// Whatever the reader takes must be written again and read back by the strict reader, with the
// same entities in model space.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cad/dxf/drawing_io.h"

namespace {

#ifdef HELIARIS_FUZZ_RECOVER
constexpr cad::dxf::ReadMode kMode = cad::dxf::ReadMode::Recover;
#else
constexpr cad::dxf::ReadMode kMode = cad::dxf::ReadMode::Strict;
#endif

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const cad::dxf::LoadResult loaded = cad::dxf::loadDrawingFromText(bytes, kMode);
    if (!loaded.ok())
        return 0;
    std::string written;
    const cad::dxf::WriteResult w =
        cad::dxf::writeDxf(cad::dxf::drawingToFile(*loaded.db), written);
    if (!w.ok)
        finding("a drawing that was read cannot be written", w.message);
    const cad::dxf::LoadResult again = cad::dxf::loadDrawingFromText(written);
    if (!again.ok())
        finding("a written drawing is refused on reading", again.errorMessage());
    if (again.db->modelSpace()->entityIds().size() != loaded.db->modelSpace()->entityIds().size())
        finding("the written drawing lost entities of model space", {});
    return 0;
}
