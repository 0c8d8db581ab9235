heliaris_bench(bench_region SOURCES region_bench.cpp DEPS cad_region)
