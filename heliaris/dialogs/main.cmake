# The main dialog of the balance command: parameter file, the surfaces to balance (chosen in the
# drawing while the dialog is closed), the settings sheet, the computation and the display.
heliaris_library(heliaris_dialogs
  SOURCES main_dialog.cpp main_selection.cpp main_display.cpp balance_run.cpp
          parameter_dialogs.cpp
  PUBLIC heliaris_dialog_pages heliaris_balance heliaris_presentation cad_api host::platform_ui
  PRIVATE heliaris_geometry heliaris_host heliaris_services heliaris_settings)
heliaris_embed_text(heliaris_dialogs mainTemplates "${PROJECT_SOURCE_DIR}/resources/ui/main.dlg")
