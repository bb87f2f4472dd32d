# The command-line readers live in the executable's sources.
set(fuzz_app_sources_PrefsValueFuzz PrefsCommands.cpp)
set(fuzz_app_sources_AnalyticsRecordsFuzz ServiceCommands.cpp)
