heliaris_bench(bench_balance SOURCES balance_bench.cpp
  DEPS heliaris_balance heliaris_dialogs heliaris_geometry heliaris_settings cad_api platform_ui)
target_compile_definitions(bench_balance PRIVATE HX_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
add_dependencies(bench_balance brax)

heliaris_bench(bench_balance_process SOURCES balance_process_bench.cpp
  DEPS heliaris_balance heliaris_dialogs heliaris_geometry heliaris_services heliaris_settings cad_api
       cad_dxf platform_ui)
target_compile_definitions(bench_balance_process PRIVATE HX_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
add_dependencies(bench_balance_process brax)
