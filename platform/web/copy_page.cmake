# Copies the page of the browser front end and the three.js files it imports into TARGET.
# Run at build time: cmake -DSOURCE=<repo>/web -DTARGET=<bin>/web -P copy_page.cmake
file(MAKE_DIRECTORY "${TARGET}/lib")
file(GLOB page_files "${SOURCE}/src/*")
foreach(f ${page_files})
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${TARGET}/${name}" ONLY_IF_DIFFERENT)
endforeach()

set(three "${SOURCE}/node_modules/three")
if(NOT EXISTS "${three}/build/three.module.js")
  message(WARNING "three.js fehlt (${three}): 'npm ci' in ${SOURCE} installiert es; "
                  "ohne es zeigt die Seite keine Zeichnung.")
  return()
endif()
foreach(name three.module.js three.core.js)
  file(COPY_FILE "${three}/build/${name}" "${TARGET}/lib/${name}" ONLY_IF_DIFFERENT)
endforeach()
# The controls import the library by its package name; the page has no import map, so the name
# becomes the file beside them.
file(READ "${three}/examples/jsm/controls/OrbitControls.js" controls)
string(REPLACE "from 'three';" "from './three.module.js';" controls "${controls}")
file(WRITE "${TARGET}/lib/OrbitControls.js.tmp" "${controls}")
file(COPY_FILE "${TARGET}/lib/OrbitControls.js.tmp" "${TARGET}/lib/OrbitControls.js" ONLY_IF_DIFFERENT)
file(REMOVE "${TARGET}/lib/OrbitControls.js.tmp")
