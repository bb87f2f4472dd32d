# Both content targets share the CI budget: half a minute each is enough to cover the reader's
# framing paths from the seeds.
set(fuzz_seconds_ContentReaderFuzz 30)
set(fuzz_seconds_NoteGenerationFuzz 30)
