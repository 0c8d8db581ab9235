# Tokenizing and writing DXF with the tag layer.
heliaris_bench(bench_dxf_tags SOURCES dxf_tags_bench.cpp DEPS cad_dxf_tags)
