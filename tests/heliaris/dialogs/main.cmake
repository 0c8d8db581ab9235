# The main dialog and the main command's dialog loop in a host session (with the hand-made
# balances of the presentation tests), the main command through the module, and the whole
# workflow through the host program with the example script.
heliaris_test(test_heliaris_main_dialog
  SOURCES main_dialog_test.cpp main_command_test.cpp parameter_dialogs_test.cpp
  DEPS heliaris_commands heliaris_dialogs cad_api)
target_compile_definitions(test_heliaris_main_dialog PRIVATE HX_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
add_dependencies(test_heliaris_main_dialog Heliaris15 brax)
heliaris_test(test_heliaris_main_workflow
  SOURCES main_workflow_test.cpp ../../platform/cad/dxf/ezdxf_harness.cpp
  DEPS cad_dxf cad_api PkgConfig::CAIRO)
target_compile_definitions(test_heliaris_main_workflow PRIVATE
  HOST_PROGRAM="$<TARGET_FILE:heliaris-cad>")
add_dependencies(test_heliaris_main_workflow heliaris-cad Heliaris15 brax)
