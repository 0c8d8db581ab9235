// Reads and writes a generated drawing of 100,000 3D faces with the DXF tag layer.
// Argument 0: coordinates with three decimals (typical of drawn geometry);
// argument 1: coordinates with full double precision (computed geometry, worst case for text).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <random>

#include "platform/cad/dxf/tag_reader.h"
#include "platform/cad/dxf/tag_writer.h"

namespace {

using cad::dxf::Tag;

constexpr int kFaces = 100'000;

cad::dxf::DxfFile makeFaces(bool fullPrecision) {
    cad::dxf::DxfFile file;
    file.header.emplace();
    file.header->setAcadVer("AC1024");
    file.header->setDwgCodePage("ANSI_1252");
    file.header->setHandSeed(0x100 + kFaces);
    file.header->setInsUnits(6);
    cad::dxf::Section entities{"ENTITIES", 0, {}};
    entities.tags.reserve(static_cast<std::size_t>(kFaces) * 18);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    const auto value = [&] {
        const double v = coordinate(random);
        return fullPrecision ? v : std::round(v * 1000.0) / 1000.0;
    };
    for (int i = 0; i < kFaces; ++i) {
        entities.tags.push_back(Tag::text(0, "3DFACE"));
        entities.tags.push_back(Tag::handle(5, 0x100 + static_cast<std::uint64_t>(i)));
        entities.tags.push_back(Tag::handle(330, 0x1F));
        entities.tags.push_back(Tag::text(100, "AcDbEntity"));
        entities.tags.push_back(Tag::text(8, i % 2 == 0 ? "Dach" : "Wände"));
        entities.tags.push_back(Tag::text(100, "AcDbFace"));
        for (int corner = 0; corner < 4; ++corner) {
            entities.tags.push_back(Tag::real(10 + corner, value()));
            entities.tags.push_back(Tag::real(20 + corner, value()));
            entities.tags.push_back(Tag::real(30 + corner, value()));
        }
    }
    file.sections.push_back(std::move(entities));
    return file;
}

std::string writeToString(const cad::dxf::DxfFile& file) {
    std::string out;
    cad::dxf::writeDxf(file, out);
    return out;
}

void setCounters(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["faces/s"] =
        benchmark::Counter(static_cast<double>(kFaces) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ReadFaces(benchmark::State& state) {
    const std::string bytes = writeToString(makeFaces(state.range(0) != 0));
    for (auto _ : state) {
        auto result = cad::dxf::readDxf(bytes);
        if (!result.ok()) {
            state.SkipWithError(result.errorMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    setCounters(state, bytes.size());
}

void BM_WriteFaces(benchmark::State& state) {
    const cad::dxf::DxfFile file = makeFaces(state.range(0) != 0);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out;
        cad::dxf::writeDxf(file, out);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    setCounters(state, size);
}

void BM_WriteFacesToFile(benchmark::State& state) {
    const cad::dxf::DxfFile file = makeFaces(state.range(0) != 0);
    const auto path = std::filesystem::temp_directory_path() /
                      ("heliaris-bench-faces-" + std::to_string(::getpid()) + ".dxf");
    for (auto _ : state) {
        const auto r = cad::dxf::writeDxfFile(file, path);
        if (!r.ok) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    const auto size = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    setCounters(state, size);
}

BENCHMARK(BM_ReadFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFacesToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
