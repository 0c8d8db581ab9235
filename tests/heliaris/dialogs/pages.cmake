# The settings sheet and its pages in a host session with the service module, driven by scripts.
heliaris_test(test_heliaris_dialog_pages
  SOURCES sheet_test.cpp zeit_page_test.cpp ort_page_test.cpp wetter_dateien_page_test.cpp
  DEPS heliaris_dialog_pages cad_api)
target_compile_definitions(test_heliaris_dialog_pages PRIVATE
  HX_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
add_dependencies(test_heliaris_dialog_pages brax)
