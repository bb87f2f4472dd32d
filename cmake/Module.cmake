# A subfolder with a CMakeLists.txt of its own is a module of its own (render/audio): the
# folder around it does not compile its sources.
function(tennis_drop_nested var dir)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*/CMakeLists.txt")
  set(kept ${${var}})
  foreach(n ${nested})
    get_filename_component(sub "${n}" DIRECTORY)
    list(FILTER kept EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# A file's browser form lies in a browser/ folder beside it under the same name: the web build
# compiles it instead of its namesake, every other build leaves it out.
function(tennis_platform_forms var)
  set(kept ${${var}})
  foreach(f ${${var}})
    if(f MATCHES "^(.*)/browser/([^/]+)$")
      if(EMSCRIPTEN)
        list(REMOVE_ITEM kept "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      else()
        list(REMOVE_ITEM kept "${f}")
      endif()
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# tennis_module(NAME DIR DEPS...) builds every .cpp under DIR into a static library, so a new
# class needs no edit of any CMake file.
function(tennis_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  tennis_drop_nested(sources "${dir}")
  tennis_platform_forms(sources)
  if(NOT sources)
    # A module whose first source has not been written yet still links. Written only when
    # missing, so a configure does not make every binary that links the module relink.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(CONFIGURE OUTPUT ${sources} CONTENT "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# tennis_tests(NAME DIR DEPS...) builds every .cpp under DIR into one GoogleTest binary.
function(tennis_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  tennis_drop_nested(sources "${dir}")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TENNIS_ASSET_DIR="${TENNIS_ASSET_DIR}"
    TENNIS_BINARY_DIR="${CMAKE_BINARY_DIR}" TENNIS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Each test carries its binary's name as a label, so a preset can run the tests of the
  # binaries it builds.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()
