# The command-line readers live in the executable's sources.
set(fuzz_app_sources_PrefsValueFuzz PrefsCommands.cpp)
set(fuzz_app_sources_AnalyticsRecordsFuzz ServiceCommands.cpp)
# The whole command line: every command's declaration, with what those sources stand on.
set(fuzz_app_sources_TennisArgumentsFuzz CommandLine.cpp PlayCommands.cpp PrefsCommands.cpp ContentCommands.cpp
  CryptCommands.cpp ServiceCommands.cpp ToolCommands.cpp TimeServerCommands.cpp ViewCommands.cpp ConsoleCommands.cpp
  BalanceCommands.cpp ReplayCommands.cpp)
if(name STREQUAL "TennisArgumentsFuzz")
  target_link_libraries(fuzz_${name} PRIVATE sim render_audio)
  target_compile_definitions(fuzz_${name} PRIVATE TENNIS_TOOLS_DIR="${CMAKE_SOURCE_DIR}/tools")
endif()
# What the balance runner reads back from its workers.
if(name STREQUAL "BalanceWorkerReportFuzz")
  target_link_libraries(fuzz_${name} PRIVATE sim)
endif()
