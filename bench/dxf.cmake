# Tokenizing and writing DXF with the tag layer.
heliaris_bench(bench_dxf_tags SOURCES dxf_tags_bench.cpp DEPS cad_dxf_tags)

# Loading and saving whole drawings; bench/dxf_drawing.sh compares with ezdxf.
heliaris_bench(bench_dxf_drawing SOURCES dxf_drawing_bench.cpp DEPS cad_dxf)
