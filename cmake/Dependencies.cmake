# Every dependency is a Debian package installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
if(NOT EMSCRIPTEN)  # the browser build is the game alone
  find_package(GTest REQUIRED)
endif()
if(TENNIS_BENCH AND NOT EMSCRIPTEN)
  find_package(benchmark REQUIRED)
endif()
