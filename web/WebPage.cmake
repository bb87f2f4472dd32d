# tennis_web_page(TARGET): the browser build's executable as a page: TARGET.js and TARGET.wasm,
# its files packed into TARGET.data (the assets, and the fonts the window draws its text in,
# where it looks for them), and web/index.html beside them.
function(tennis_web_page target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${fonts}/${font}")
      message(FATAL_ERROR "${fonts}/${font} is missing: scripts/web-setup installs fonts-dejavu-core")
    endif()
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,ccall,cwrap
    -lidbfs.js -lopenal
    "SHELL:--preload-file ${TENNIS_ASSET_DIR}@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The packed files change with the assets, which the link does not otherwise depend on.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${TENNIS_ASSET_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "$<TARGET_FILE_DIR:${target}>/index.html")
endfunction()
