# The settings sheet and its pages (location, time, weather, files), with their templates.
heliaris_library(heliaris_dialog_pages
  SOURCES settings_sheet.cpp page_ini.cpp ort_page.cpp zeit_page.cpp wetter_page.cpp
          dateien_page.cpp range_notes.cpp
  PUBLIC heliaris_settings host::platform_ui
  PRIVATE heliaris_host heliaris_services heliaris_solar cad_api host::platform_text)
foreach(page ort zeit wetter dateien)
  heliaris_embed_text(heliaris_dialog_pages ${page}Templates
    "${PROJECT_SOURCE_DIR}/resources/ui/${page}.dlg")
endforeach()
