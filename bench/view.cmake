heliaris_bench(bench_view SOURCES view_bench.cpp DEPS cad_api PkgConfig::CAIRO)
